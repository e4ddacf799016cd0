<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Class</name>
    <message>
        <source>Class</source>
        <translation>新建攝影機</translation>
    </message>
    <message>
        <source>    摄像机：</source>
        <translation>    攝影機：</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>標題</translation>
    </message>
</context>
<context>
    <name>Form</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>contact :</source>
        <translation>客服熱線：</translation>
    </message>
    <message>
        <source>version :</source>
        <translation>版本：</translation>
    </message>
</context>
<context>
    <name>KILNButtons</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
</context>
<context>
    <name>KILNDownloadWidget</name>
    <message>
        <source>KNDownloadWidget</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>start download</source>
        <translation>開始下載</translation>
    </message>
    <message>
        <source>pause download</source>
        <translation>暫停下載</translation>
    </message>
    <message>
        <source>re-download</source>
        <translation>重新下載</translation>
    </message>
    <message>
        <source>delete download</source>
        <translation>刪除下載</translation>
    </message>
    <message>
        <source>priority download</source>
        <translation>優先下載</translation>
    </message>
    <message>
        <source>open dir</source>
        <translation>開啟目錄</translation>
    </message>
    <message>
        <source>search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>jump to</source>
        <translation>跳轉到</translation>
    </message>
    <message>
        <source>go</source>
        <translation>前往</translation>
    </message>
    <message>
        <source>download list</source>
        <translation>下載列表</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>下載失敗</translation>
    </message>
    <message>
        <source>download finished</source>
        <translation>下載完成</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>download progress</source>
        <translation>下載進度</translation>
    </message>
    <message>
        <source>time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>download status</source>
        <translation>下載狀態</translation>
    </message>
    <message>
        <source>rate</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>failed reason</source>
        <translation>失敗原因</translation>
    </message>
    <message>
        <source>size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>are you restart selected download task?</source>
        <translation>確定重新下載所選的下載任務嗎？</translation>
    </message>
    <message>
        <source>are you delete this download task?</source>
        <translation>確定刪除此下載任務嗎？</translation>
    </message>
    <message>
        <source>are you delete selected download task?</source>
        <translation>確定刪除所選的下載任務嗎？</translation>
    </message>
    <message>
        <source>are you delete all download task?</source>
        <translation>確定刪除全部下載任務嗎？</translation>
    </message>
    <message>
        <source>all</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>download details</source>
        <translation>下載詳情</translation>
    </message>
    <message>
        <source>all again</source>
        <translation>全部重新下載</translation>
    </message>
    <message>
        <source>info</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>scene is already in the download list.</source>
        <translation>場景已在下載列表中。</translation>
    </message>
    <message>
        <source>scenes are already in the download list.</source>
        <translation>這些場景已在下載列表中。</translation>
    </message>
    <message>
        <source>failed to get the download file.</source>
        <translation>獲取下載檔案失敗。</translation>
    </message>
    <message>
        <source>project name</source>
        <translation>專案名稱</translation>
    </message>
    <message>
        <source>task id</source>
        <translation>任務編號</translation>
    </message>
    <message>
        <source>scene name</source>
        <translation>場景名稱</translation>
    </message>
    <message>
        <source>layer</source>
        <translation>層</translation>
    </message>
    <message>
        <source>failed/remain/finished/skipped</source>
        <translation>失敗/剩餘/完成/跳過</translation>
    </message>
    <message>
        <source>start time</source>
        <translation>開始時間</translation>
    </message>
    <message>
        <source>end time</source>
        <translation>結束時間</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
</context>
<context>
    <name>KILNHeaderItem</name>
    <message>
        <source>KILNHeaderItem</source>
        <translation>表頭項</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>篩選</translation>
    </message>
</context>
<context>
    <name>KILNItemWidget</name>
    <message>
        <source>auto download</source>
        <translation>自動下載</translation>
    </message>
    <message>
        <source>priority download</source>
        <translation>優先下載</translation>
    </message>
    <message>
        <source>open dir</source>
        <translation>開啟目錄</translation>
    </message>
    <message>
        <source>delete download</source>
        <translation>刪除下載</translation>
    </message>
    <message>
        <source>re-download</source>
        <translation>重新下載</translation>
    </message>
</context>
<context>
    <name>KILNProgress</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
</context>
<context>
    <name>KILNRedownload</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>re-download</source>
        <translation>重新下載</translation>
    </message>
</context>
<context>
    <name>KILNTableHeader</name>
    <message>
        <source>KILNTableHeader</source>
        <translation>表頭</translation>
    </message>
</context>
<context>
    <name>KILNText</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
</context>
<context>
    <name>KILN_GraphicsView</name>
    <message>
        <source>Holding control key and using wheel to zoom in or out.</source>
        <translation>按住 Ctrl 鍵並滾動滑鼠滾輪可放大或縮小。</translation>
    </message>
</context>
<context>
    <name>KILN_RealTime_Preview</name>
    <message>
        <source>refresh interval</source>
        <translation>重新整理間隔</translation>
    </message>
    <message>
        <source>frame</source>
        <translation>幀</translation>
    </message>
    <message>
        <source>program initialization...</source>
        <translation>程式初始化中……</translation>
    </message>
    <message>
        <source>screenshot failed!</source>
        <translation>截圖失敗！</translation>
    </message>
    <message>
        <source>render complete!</source>
        <translation>渲染完成！</translation>
    </message>
    <message>
        <source>unknown exception!</source>
        <translation>未知異常！</translation>
    </message>
</context>
<context>
    <name>KILN_SplitRender_Preview</name>
    <message>
        <source>Loading...</source>
        <translation>載入中……</translation>
    </message>
    <message>
        <source>get images fail, please try again later!</source>
        <translation>獲取圖片失敗，請稍後再試！</translation>
    </message>
</context>
<context>
    <name>KNFileTable</name>
    <message>
        <source>Re-Upload</source>
        <translation>重新上傳</translation>
    </message>
    <message>
        <source>Retry All</source>
        <translation>全部重試</translation>
    </message>
</context>
<context>
    <name>KNUploadBase</name>
    <message>
        <source>waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>running</source>
        <translation>進行中</translation>
    </message>
    <message>
        <source>wait for retry</source>
        <translation>等待重試</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>wait for check</source>
        <translation>等待檢查</translation>
    </message>
    <message>
        <source>check files</source>
        <translation>檢查檔案</translation>
    </message>
</context>
<context>
    <name>KNUploadWidget</name>
    <message>
        <source>KNUploadWidget</source>
        <translation>上傳</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新開始</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>優先順序</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>連線中……</translation>
    </message>
    <message>
        <source>start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>restart</source>
        <translation>重新開始</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>優先順序</translation>
    </message>
    <message>
        <source>start upload</source>
        <translation>開始上傳</translation>
    </message>
    <message>
        <source>stop upload</source>
        <translation>停止上傳</translation>
    </message>
    <message>
        <source>re-upload</source>
        <translation>重新上傳</translation>
    </message>
    <message>
        <source>re-submit</source>
        <translation>重新提交</translation>
    </message>
    <message>
        <source>details</source>
        <translation>詳情</translation>
    </message>
    <message>
        <source>Check details</source>
        <translation>檢視詳情</translation>
    </message>
    <message>
        <source>Are you sure to start the job(s)?</source>
        <translation>確定開始所選作業嗎？</translation>
    </message>
    <message>
        <source>Are you sure to stop the job(s)?</source>
        <translation>確定停止所選作業嗎？</translation>
    </message>
    <message>
        <source>Are you sure to restart the job(s)?</source>
        <translation>確定重新開始所選作業嗎？</translation>
    </message>
    <message>
        <source>Are you sure to delete the job(s)?</source>
        <translation>確定刪除所選作業嗎？</translation>
    </message>
    <message>
        <source>Are you sure to set the job(s) priority?</source>
        <translation>確定設定所選作業的優先順序嗎？</translation>
    </message>
    <message>
        <source>Checking files, please wait!</source>
        <translation>正在檢查檔案，請稍候！</translation>
    </message>
    <message>
        <source>Upload fail</source>
        <translation>上傳失敗</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>提交中……</translation>
    </message>
    <message>
        <source>Submit fail</source>
        <translation>提交失敗</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>kiln_amfclient_title</source>
        <translation>Skyvane Render Farm</translation>
    </message>
    <message>
        <source>Blance</source>
        <translation>餘額</translation>
    </message>
    <message>
        <source>Recharge</source>
        <translation>儲值</translation>
    </message>
    <message>
        <source>Orvo Pan</source>
        <translation>Orvo 網盤</translation>
    </message>
    <message>
        <source>Open the website</source>
        <translation>開啟官網</translation>
    </message>
    <message>
        <source>User menu</source>
        <translation>使用者選單</translation>
    </message>
    <message>
        <source>Balance details</source>
        <translation>餘額詳情</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>選單</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize or restore</source>
        <translation>最大化或還原</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>MsgDlg</name>
    <message>
        <source>Infomation</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>new_2</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>new</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>textex1</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>textex2</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>QFtp</name>
    <message>
        <source>Unknown error</source>
        <translation>未知錯誤</translation>
    </message>
    <message>
        <source>Invalid character in a command argument</source>
        <translation>命令引數中含有無效字元</translation>
    </message>
    <message>
        <source>Transfer mode set</source>
        <translation>已設定傳輸模式</translation>
    </message>
    <message>
        <source>Connecting to host failed:
%1</source>
        <translation>連線主機失敗：
%1</translation>
    </message>
    <message>
        <source>Login failed:
%1</source>
        <translation>登入失敗：
%1</translation>
    </message>
    <message>
        <source>Listing directory failed:
%1</source>
        <translation>列出目錄失敗：
%1</translation>
    </message>
    <message>
        <source>Changing directory failed:
%1</source>
        <translation>切換目錄失敗：
%1</translation>
    </message>
    <message>
        <source>Downloading file failed:
%1</source>
        <translation>下載檔案失敗：
%1</translation>
    </message>
    <message>
        <source>Uploading file failed:
%1</source>
        <translation>上傳檔案失敗：
%1</translation>
    </message>
    <message>
        <source>Creating directory failed:
%1</source>
        <translation>建立目錄失敗：
%1</translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation>連線已關閉</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未連線</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>找不到主機 %1</translation>
    </message>
    <message>
        <source>Connection refused to host %1</source>
        <translation>主機 %1 拒絕連線</translation>
    </message>
    <message>
        <source>Connection timed out to host %1</source>
        <translation>連線主機 %1 超時</translation>
    </message>
    <message>
        <source>Connected to host %1</source>
        <translation>已連線到主機 %1</translation>
    </message>
    <message>
        <source>Active mode is not possible on this connection</source>
        <translation>此連線無法使用主動模式</translation>
    </message>
    <message>
        <source>Connection refused for data connection</source>
        <translation>資料連線被拒絕</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>About us</source>
        <translation>關於我們</translation>
    </message>
    <message>
        <source>Skyvane Render Farm client
Version: V%1
</source>
        <translation>Skyvane 渲染農場用戶端
版本：V%1
</translation>
    </message>
    <message>
        <source>Copyright (C) Skyvane Render Farm. All rights reserved.</source>
        <translation>版權所有 (C) Skyvane 渲染農場。保留所有權利。</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Set Current</source>
        <translation>設為當前</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Current Project</source>
        <translation>當前專案</translation>
    </message>
    <message>
        <source>Maximum target speed: </source>
        <translation>最大目標速度：</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Update plugin for %1 falied! 
Please close %1 application and try again!</source>
        <translation>更新 %1 外掛失敗！
請關閉 %1 程式後重試！</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>下載中</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>已暫停</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>compressing</source>
        <translation>壓縮中</translation>
    </message>
    <message>
        <source>waiting render</source>
        <translation>等待渲染</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>連線中</translation>
    </message>
    <message>
        <source>checking</source>
        <translation>檢查中</translation>
    </message>
    <message>
        <source>For example: 1</source>
        <translation>例如：1</translation>
    </message>
    <message>
        <source>Frame parameters, the format is as</source>
        <translation>幀參數，格式如下</translation>
    </message>
    <message>
        <source>    Fill 1 means rendering the first frame;</source>
        <translation>    填 1 表示渲染第一幀；</translation>
    </message>
    <message>
        <source>    Frame range cannot be more than 4 digits.</source>
        <translation>    幀範圍不能超過 4 位數。</translation>
    </message>
    <message>
        <source>For example: 1,2-10x1,21-30x2,31-40x1a2</source>
        <translation>例如：1,2-10x1,21-30x2,31-40x1a2</translation>
    </message>
    <message>
        <source>Custom the frame parameters, separated by an English comma, the format is as follows:</source>
        <translation>自定義幀參數，以英文逗號分隔，格式如下：</translation>
    </message>
    <message>
        <source>    1,2-10x1,21-30x2,31-40x1a2.</source>
        <translation>    1,2-10x1,21-30x2,31-40x1a2。</translation>
    </message>
    <message>
        <source>    &quot;1&quot; means rendering the first frame;</source>
        <translation>    「1」表示渲染第一幀；</translation>
    </message>
    <message>
        <source>    &quot;2 - 10x1&quot; means rendering each frame from the second to the tenth;</source>
        <translation>    「2 - 10x1」表示渲染第二幀到第十幀的每一幀；</translation>
    </message>
    <message>
        <source>    &quot;21 - 30x2&quot; means rendering every other frame from the twenty-first to the thirtieth;</source>
        <translation>    「21 - 30x2」表示從第二十一幀到第三十幀每隔一幀渲染一幀；</translation>
    </message>
    <message>
        <source>    &quot;31 - 40x1a2&quot; means rendering each frame from the thirty-first to the fortieth,each subtask render 2 frames;</source>
        <translation>    「31 - 40x1a2」表示渲染第三十一幀到第四十幀的每一幀，每個子任務渲染 2 幀；</translation>
    </message>
    <message>
        <source>    Frame range cannot be more than 4 digits, submit frame should not exceed 1000 frame at a time.</source>
        <translation>    幀範圍不能超過 4 位數，每次提交不得超過 1000 幀。</translation>
    </message>
    <message>
        <source>all</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>wait analysis</source>
        <translation>等待分析</translation>
    </message>
    <message>
        <source>analysing</source>
        <translation>分析中</translation>
    </message>
    <message>
        <source>analysis finished</source>
        <translation>分析完成</translation>
    </message>
    <message>
        <source>analysis failed</source>
        <translation>分析失敗</translation>
    </message>
    <message>
        <source>analysis timeout</source>
        <translation>分析超時</translation>
    </message>
    <message>
        <source>analysis paused</source>
        <translation>分析已暫停</translation>
    </message>
    <message>
        <source>analysis warning</source>
        <translation>分析警告</translation>
    </message>
    <message>
        <source>wait compress</source>
        <translation>等待壓縮</translation>
    </message>
    <message>
        <source>Upload list (%1)</source>
        <translation>上傳列表（%1）</translation>
    </message>
    <message>
        <source>Upload failed (%1)</source>
        <translation>上傳失敗（%1）</translation>
    </message>
    <message>
        <source>Upload finish (%1)</source>
        <translation>上傳完成（%1）</translation>
    </message>
    <message>
        <source>Output filename is empty or contains special characters(\/&lt;&gt;:*?&quot;|)!</source>
        <translation>輸出檔名為空或包含特殊字元(\/&lt;&gt;:*?&quot;|)！</translation>
    </message>
    <message>
        <source>No selected camera!</source>
        <translation>沒有選中的攝影機！</translation>
    </message>
    <message>
        <source>Camera[%1]&apos;s frame-step invalid!</source>
        <translation>攝影機[%1]的幀間隔無效！</translation>
    </message>
    <message>
        <source>The custom frame sequence is illegal.</source>
        <translation>自定義幀序列不合法。</translation>
    </message>
    <message>
        <source>invalid frame step!</source>
        <translation>幀間隔無效！</translation>
    </message>
    <message>
        <source>Layer[%1]&apos;s frame-step invalid!</source>
        <translation>層[%1]的幀間隔無效！</translation>
    </message>
    <message>
        <source>No renderable layers!</source>
        <translation>沒有可渲染的層！</translation>
    </message>
    <message>
        <source>Node[%1]&apos;s frame-step invalid!</source>
        <translation>節點[%1]的幀間隔無效！</translation>
    </message>
    <message>
        <source>No renderable node!</source>
        <translation>沒有可渲染的節點！</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>more infomation</source>
        <translation>更多資訊</translation>
    </message>
    <message>
        <source>rerty</source>
        <translation>重試</translation>
    </message>
</context>
<context>
    <name>ScrollText</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <source>UpdateWidget</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>啟動中……</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>載入中……</translation>
    </message>
    <message>
        <source>Current Version:</source>
        <translation>當前版本：</translation>
    </message>
</context>
<context>
    <name>headerView</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
</context>
<context>
    <name>kilnCameraSizeSetting</name>
    <message>
        <source>Form</source>
        <translation>攝影機尺寸</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>width:</source>
        <translation>寬：</translation>
    </message>
    <message>
        <source>height:</source>
        <translation>高：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>kiln_ad</name>
    <message>
        <source>kiln_ad</source>
        <translation>廣告</translation>
    </message>
</context>
<context>
    <name>kiln_amfclient_frame</name>
    <message>
        <source>dark</source>
        <translation>暗色</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>藍色</translation>
    </message>
    <message>
        <source>language(&amp;L)</source>
        <translation>語言(&amp;L)</translation>
    </message>
    <message>
        <source>skin(&amp;S)</source>
        <translation>皮膚(&amp;S)</translation>
    </message>
    <message>
        <source>help(&amp;H)</source>
        <translation>幫助(&amp;H)</translation>
    </message>
    <message>
        <source>updates(&amp;U)</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <source>update client</source>
        <translation>更新客戶端</translation>
    </message>
    <message>
        <source>update plugins</source>
        <translation>更新插件</translation>
    </message>
    <message>
        <source>update notes</source>
        <translation>更新說明</translation>
    </message>
    <message>
        <source>about</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Getting plugins...</source>
        <translation>正在獲取外掛……</translation>
    </message>
    <message>
        <source>personal center</source>
        <translation>個人中心</translation>
    </message>
    <message>
        <source>render list</source>
        <translation>渲染清單</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>are you sure to quit?</source>
        <translation>確定要退出嗎？</translation>
    </message>
    <message>
        <source>are you sure to log out?</source>
        <translation>確定要登出嗎？</translation>
    </message>
    <message>
        <source>Lost connection with server, please restart the Render farm client!</source>
        <translation>與伺服器的連線已中斷，請重新啟動渲染農場客戶端！</translation>
    </message>
    <message>
        <source>kiln_amfclient_title</source>
        <translation>Skyvane Render Farm</translation>
    </message>
</context>
<context>
    <name>kiln_auth</name>
    <message>
        <source>Incorrect username or password</source>
        <translation>使用者名稱或密碼錯誤</translation>
    </message>
    <message>
        <source>Logon ip is rejected by the server</source>
        <translation>伺服器拒絕了登入IP</translation>
    </message>
    <message>
        <source>Failed to login</source>
        <translation>登入失敗</translation>
    </message>
    <message>
        <source>Root path is empty</source>
        <translation>根路徑為空</translation>
    </message>
    <message>
        <source>User id is empty</source>
        <translation>使用者ID為空</translation>
    </message>
</context>
<context>
    <name>kiln_c4d_proj</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>啟用 GPU</translation>
    </message>
    <message>
        <source>renderer</source>
        <translation>渲染器</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>顯示卡</translation>
    </message>
</context>
<context>
    <name>kiln_camera_dialog</name>
    <message>
        <source>Create</source>
        <translation>建立</translation>
    </message>
    <message>
        <source>New Camera</source>
        <translation>新建攝影機</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>kiln_configuration_widget</name>
    <message>
        <source>get curent settings info faild</source>
        <translation>獲取當前設定資訊失敗</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>常規設定</translation>
    </message>
    <message>
        <source>Version Settings</source>
        <translation>版本設定</translation>
    </message>
    <message>
        <source>Persion Settings</source>
        <translation>個人設定</translation>
    </message>
    <message>
        <source>Transfer Settings</source>
        <translation>傳輸設定</translation>
    </message>
    <message>
        <source>Project Settings</source>
        <translation>專案設定</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>應用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Auto Download</source>
        <translation>自動下載</translation>
    </message>
    <message>
        <source>Auto download when frame is complete</source>
        <translation>幀完成後自動下載</translation>
    </message>
    <message>
        <source>Merge layers</source>
        <translation>合併層</translation>
    </message>
    <message>
        <source>Clarisse Merge layers</source>
        <translation>Clarisse 合併層</translation>
    </message>
    <message>
        <source>Compress Download</source>
        <translation>壓縮下載</translation>
    </message>
    <message>
        <source>Only the jobs completed after this option being choosed will be downloaded automatically</source>
        <translation>僅在選中此項後完成的作業會自動下載</translation>
    </message>
    <message>
        <source>Enable Pre-Render</source>
        <translation>啟用預渲染</translation>
    </message>
    <message>
        <source>Pre-render 3 frames for checking</source>
        <translation>預渲染 3 幀用於檢查</translation>
    </message>
    <message>
        <source>The pre rendered frame priority rendering</source>
        <translation>預渲染幀優先渲染</translation>
    </message>
    <message>
        <source>High priority for pre-rendering frames</source>
        <translation>預渲染幀優先</translation>
    </message>
    <message>
        <source>Auto download Houdini calculate work</source>
        <translation>自動下載 Houdini 解算結果</translation>
    </message>
    <message>
        <source>Set Argument</source>
        <translation>設定參數</translation>
    </message>
    <message>
        <source>Set parameters when analysis is complete</source>
        <translation>分析完成後設定參數</translation>
    </message>
    <message>
        <source>Upload Scene File Only</source>
        <translation>僅上傳場景檔案</translation>
    </message>
    <message>
        <source>Upload the scene file only</source>
        <translation>只上傳場景檔案</translation>
    </message>
    <message>
        <source>Compress Scene</source>
        <translation>壓縮場景</translation>
    </message>
    <message>
        <source>Compress scene file before transfer</source>
        <translation>傳輸前壓縮場景檔案</translation>
    </message>
    <message>
        <source>Transfer Mode:</source>
        <translation>傳輸方式：</translation>
    </message>
    <message>
        <source>Auto Faild After Analysis Timeout</source>
        <translation>分析超時後自動失敗</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>Project List</source>
        <translation>專案列表</translation>
    </message>
    <message>
        <source>Render Timeout</source>
        <translation>渲染超時</translation>
    </message>
    <message>
        <source>Stop Commit When Analysis Faild</source>
        <translation>分析失敗時停止提交</translation>
    </message>
    <message>
        <source>Alert and wait for confirmation when an error occurs</source>
        <translation>出錯時提醒並等待確認</translation>
    </message>
    <message>
        <source>Enable clipboard submit</source>
        <translation>啟用剪貼簿提交</translation>
    </message>
    <message>
        <source>Enable clipboard submitting when the drag and drop submitting failed</source>
        <translation>拖放提交失敗時啟用剪貼簿提交</translation>
    </message>
    <message>
        <source>*Set 1  ~ 300 Minutes</source>
        <translation>*設定範圍 1 ~ 300 分鐘</translation>
    </message>
    <message>
        <source>*Set  1 ~ 9000 Minutes</source>
        <translation>*設定範圍 1 ~ 9000 分鐘</translation>
    </message>
    <message>
        <source>ReAnalysis</source>
        <translation>重新分析</translation>
    </message>
    <message>
        <source>Analysis of the scene re analysis</source>
        <translation>對場景重新進行分析</translation>
    </message>
    <message>
        <source>Default download path</source>
        <translation>預設下載路徑</translation>
    </message>
    <message>
        <source>Append download path</source>
        <translation>追加下載路徑</translation>
    </message>
    <message>
        <source>Stop Work</source>
        <translation>停止作業</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>新建專案</translation>
    </message>
    <message>
        <source> SpeedTest </source>
        <translation> 測速 </translation>
    </message>
    <message>
        <source>TransferLine</source>
        <translation>傳輸線路</translation>
    </message>
    <message>
        <source>Cancel To Create The Folder Named &apos;JobNumber_SenceName&apos; When Download</source>
        <translation>下載時不建立名為「作業號_場景名」的資料夾</translation>
    </message>
    <message>
        <source>   *There is no scene-level folder</source>
        <translation>   *沒有場景級資料夾</translation>
    </message>
    <message>
        <source>Render Sence Monitor Path</source>
        <translation>渲染場景監控路徑</translation>
    </message>
    <message>
        <source>Camera List</source>
        <translation>攝影機列表</translation>
    </message>
    <message>
        <source>click the blank area if system failed to locate the path automatically</source>
        <translation>若系統未能自動找到路徑，請點選空白處</translation>
    </message>
    <message>
        <source>Fair</source>
        <translation>公平</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Upload Settings</source>
        <translation>上傳設定</translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation>下載設定</translation>
    </message>
    <message>
        <source>Target Speed</source>
        <translation>目標速度</translation>
    </message>
    <message>
        <source>If you need to modify the parameter to Constant Speed Mode, please contact our technical support. Modify without permission may slow down the speed.</source>
        <translation>如需將參數改為恆速模式，請聯絡我們的技術支援。擅自修改可能會降低速度。</translation>
    </message>
    <message>
        <source>Transfer methods available: FTP, TARN and ASPERA. TARN is our own transfer method and is several times faster on many networks; ASPERA is open only to members of the higher service levels.</source>
        <translation>可用的傳輸方式：FTP、TARN 和 ASPERA。TARN 是我們自主研發的傳輸方式，在許多網路下速度可快數倍；ASPERA 僅向較高服務等級的會員開放。</translation>
    </message>
    <message>
        <source>Item Name</source>
        <translation>專案名稱</translation>
    </message>
    <message>
        <source>Item Type</source>
        <translation>專案型別</translation>
    </message>
    <message>
        <source>NodePool</source>
        <translation>節點池</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation>軟體版本</translation>
    </message>
    <message>
        <source>Installation Path</source>
        <translation>安裝路徑</translation>
    </message>
    <message>
        <source>Plugin Status</source>
        <translation>外掛狀態</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>已安裝</translation>
    </message>
    <message>
        <source>Select directory</source>
        <translation>選擇目錄</translation>
    </message>
    <message>
        <source>Plugins are installing...</source>
        <translation>外掛安裝中……</translation>
    </message>
    <message>
        <source>Plugins installed/updated list: 
%1</source>
        <translation>已安裝/更新的外掛列表：
%1</translation>
    </message>
    <message>
        <source>No plugins has been installed/updated!</source>
        <translation>沒有安裝或更新任何外掛！</translation>
    </message>
    <message>
        <source>Install finish!</source>
        <translation>安裝完成！</translation>
    </message>
    <message>
        <source>are you sure to delete the project named :%1 ?</source>
        <translation>確定刪除名為 %1 的專案嗎？</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>You have not opened ASPERA, click &quot;Ok&quot; to apply online</source>
        <translation>您尚未開通 ASPERA，點選「確定」線上申請</translation>
    </message>
    <message>
        <source>SpeedTest start faild</source>
        <translation>測速啟動失敗</translation>
    </message>
    <message>
        <source>Choose software installation path</source>
        <translation>選擇軟體安裝路徑</translation>
    </message>
    <message>
        <source>Your settings file %1 was damaged or empty, so your settings start again from the defaults. The damaged file is kept as %2.</source>
        <translation>您的設定檔 %1 已損壞或為空，設定已恢復為預設值。損壞的檔案已保留為 %2。</translation>
    </message>
</context>
<context>
    <name>kiln_create_project</name>
    <message>
        <source>The project name should not contain &quot;.&quot; at the end.</source>
        <translation>專案名稱不能以「.」結尾。</translation>
    </message>
    <message>
        <source>No node pool available for current platform!</source>
        <translation>當前平臺沒有可用的節點池！</translation>
    </message>
    <message>
        <source>select render output dir</source>
        <translation>選擇渲染輸出目錄</translation>
    </message>
    <message>
        <source>select project dir</source>
        <translation>選擇專案目錄</translation>
    </message>
</context>
<context>
    <name>kiln_data</name>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>kiln_db</name>
    <message>
        <source>The local store %1 cannot be written: %2. The client keeps the changes and writes them as soon as the disk takes them again; make room on it.</source>
        <translation>無法寫入本機儲存 %1：%2。用戶端會保留這些變更，待磁碟可以寫入時立即寫入；請騰出磁碟空間。</translation>
    </message>
    <message>
        <source>The local store %1 was damaged and has been made again; what it held is lost to the client. The damaged file is kept as %2.</source>
        <translation>本機儲存 %1 已損壞並已重新建立，其中的資料對用戶端已遺失。損壞的檔案已保留為 %2。</translation>
    </message>
</context>
<context>
    <name>kiln_dialog_frame</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>kiln_download_path</name>
    <message>
        <source>Dialog</source>
        <translation>追加下載路徑</translation>
    </message>
    <message>
        <source>append download path</source>
        <translation>追加下載路徑</translation>
    </message>
    <message>
        <source>Select the path you want to append, and drag and drop adjust to the path order</source>
        <translation>選擇要追加的路徑，拖放可調整路徑順序</translation>
    </message>
    <message>
        <source>Customize:</source>
        <translation>自定義：</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>預覽：</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>kiln_downloadpath</name>
    <message>
        <source>Append download path</source>
        <translation>追加下載路徑</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Task Id</source>
        <translation>任務號</translation>
    </message>
    <message>
        <source>Task Name</source>
        <translation>任務名稱</translation>
    </message>
    <message>
        <source>Server Name</source>
        <translation>伺服器名稱</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>自定義</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>kiln_fill_frame</name>
    <message>
        <source>kiln_fill_frame</source>
        <translation>補幀</translation>
    </message>
    <message>
        <source>fill frame</source>
        <translation>補幀</translation>
    </message>
    <message>
        <source>job name</source>
        <translation>作業名稱</translation>
    </message>
    <message>
        <source>custom frame</source>
        <translation>自定義幀</translation>
    </message>
    <message>
        <source>blocks</source>
        <translation>分塊</translation>
    </message>
    <message>
        <source>submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>frame list is empty</source>
        <translation>幀列表為空</translation>
    </message>
    <message>
        <source>syntax error</source>
        <translation>格式錯誤</translation>
    </message>
    <message>
        <source>maximum frame number is 1000</source>
        <translation>最多 1000 幀</translation>
    </message>
    <message>
        <source>start frame should not be more than end frame</source>
        <translation>起始幀不能大於結束幀</translation>
    </message>
    <message>
        <source>job name is empty</source>
        <translation>作業名稱為空</translation>
    </message>
</context>
<context>
    <name>kiln_frame_log</name>
    <message>
        <source>Dialog</source>
        <translation>任務日誌</translation>
    </message>
    <message>
        <source>Task Log</source>
        <translation>任務日誌</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>kiln_frame_tabwidget</name>
    <message>
        <source>analysis</source>
        <translation>分析</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>上傳</translation>
    </message>
    <message>
        <source>render</source>
        <translation>渲染</translation>
    </message>
    <message>
        <source>download</source>
        <translation>下載</translation>
    </message>
</context>
<context>
    <name>kiln_headerview</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>渲染中</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>已終止</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>已跳過</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暫停</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Waiting for rendering</source>
        <translation>等待渲染</translation>
    </message>
    <message>
        <source>Arrears</source>
        <translation>欠費</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>已刪除</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待處理</translation>
    </message>
</context>
<context>
    <name>kiln_houdini_proj</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>啟用 GPU</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>顯示卡</translation>
    </message>
</context>
<context>
    <name>kiln_http_proxy</name>
    <message>
        <source>The job list holds jobs of %1 that may be earlier renders of the same scene file, and the record of which of them were there before this render was submitted is lost. It was not submitted again, so that no job is made twice: if its job is not in the job list, choose re-submit on its row of the upload page.</source>
        <translation>作業列表中有 %1 的作業，可能是同一場景檔案之前的渲染，而記錄本次渲染提交前已有哪些作業的檔案已遺失。為避免重複建立作業，本次渲染未再次提交：如果作業列表中沒有它的作業，請在上傳頁面該作業所在行選擇「重新提交」。</translation>
    </message>
    <message>
        <source>The service refused the project (code %1).</source>
        <translation>服務拒絕了該專案（程式碼 %1）。</translation>
    </message>
    <message>
        <source>The file %1, which keeps what the client submitted, was damaged and is kept as %2. Jobs waiting for their submit are looked for in the job list before they are sent, so none is submitted twice.</source>
        <translation>記錄用戶端提交的檔案 %1 已損壞，已保留為 %2。等待提交的作業會先在作業列表中查找再發送，因此不會重複提交。</translation>
    </message>
</context>
<context>
    <name>kiln_launch</name>
    <message>
        <source>Loading...</source>
        <translation>載入中……</translation>
    </message>
    <message>
        <source>Copyright Skyvane Render Farm. All rights reserved.</source>
        <translation>Skyvane Render Farm 版權所有，保留所有權利。</translation>
    </message>
    <message>
        <source>Current version is the latest version!</source>
        <translation>當前已是最新版本！</translation>
    </message>
    <message>
        <source>Update Notes:</source>
        <translation>更新說明：</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
</context>
<context>
    <name>kiln_maker</name>
    <message>
        <source>Form</source>
        <translation>製作人</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Maker</source>
        <translation>製作人</translation>
    </message>
</context>
<context>
    <name>kiln_max_proj</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>design sketch</source>
        <translation>設計草圖</translation>
    </message>
    <message>
        <source>split render</source>
        <translation>分塊渲染</translation>
    </message>
    <message>
        <source>Job can be speeded-up</source>
        <translation>作業可加速</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>啟用 GPU</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>顯示卡</translation>
    </message>
</context>
<context>
    <name>kiln_maya_proj</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>啟用 GPU</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>顯示卡</translation>
    </message>
    <message>
        <source>Auto Loading Plugins</source>
        <translation>自動載入外掛</translation>
    </message>
    <message>
        <source>Auto loading plugins during analyzing scene</source>
        <translation>分析場景時自動載入外掛</translation>
    </message>
</context>
<context>
    <name>kiln_menu_item</name>
    <message>
        <source>Project details</source>
        <translation>專案詳情</translation>
    </message>
</context>
<context>
    <name>kiln_model</name>
    <message>
        <source>day</source>
        <translation>天</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>小時</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>RMB</source>
        <translation>人民幣</translation>
    </message>
    <message>
        <source>Dollar</source>
        <translation>美元</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>積分</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>time out</source>
        <translation>超時</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>渲染中</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暫停</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待處理</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>已刪除</translation>
    </message>
    <message>
        <source>Waiting for rendering</source>
        <translation>等待渲染</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Arrears</source>
        <translation>欠費</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>已終止</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>已跳過</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>專案</translation>
    </message>
    <message>
        <source>Job Num</source>
        <translation>作業號</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>場景</translation>
    </message>
    <message>
        <source>Rendering/Failed/Rest/Finished</source>
        <translation>渲染中/失敗/剩餘/完成</translation>
    </message>
    <message>
        <source>Assignment Status</source>
        <translation>作業狀態</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>開始時間</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>結束時間</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>費用</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>層</translation>
    </message>
    <message>
        <source>Company User</source>
        <translation>企業使用者</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>優先順序</translation>
    </message>
    <message>
        <source>Task Num</source>
        <translation>任務號</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>Frame Status</source>
        <translation>幀狀態</translation>
    </message>
    <message>
        <source>Total Time</source>
        <translation>總耗時</translation>
    </message>
    <message>
        <source>tag_name</source>
        <translation>專案名稱</translation>
    </message>
    <message>
        <source>is_split_render</source>
        <translation>是否分塊渲染</translation>
    </message>
    <message>
        <source>average_render_time</source>
        <translation>平均渲染時間</translation>
    </message>
    <message>
        <source>total_render_time</source>
        <translation>總渲染時間</translation>
    </message>
    <message>
        <source>filename_prefix</source>
        <translation>檔名字首</translation>
    </message>
    <message>
        <source>prerender_frames</source>
        <translation>預渲染幀</translation>
    </message>
    <message>
        <source>image_size</source>
        <translation>影象尺寸</translation>
    </message>
    <message>
        <source>camera_name</source>
        <translation>攝影機名稱</translation>
    </message>
    <message>
        <source>image_format</source>
        <translation>影象格式</translation>
    </message>
    <message>
        <source>frame_padding</source>
        <translation>幀號位數</translation>
    </message>
    <message>
        <source>layer_name</source>
        <translation>層名稱</translation>
    </message>
    <message>
        <source>frame_list</source>
        <translation>幀列表</translation>
    </message>
    <message>
        <source>renderer</source>
        <translation>渲染器</translation>
    </message>
    <message>
        <source>pool_name</source>
        <translation>節點池名稱</translation>
    </message>
    <message>
        <source>scene_file</source>
        <translation>場景檔案</translation>
    </message>
    <message>
        <source>frame_animation_ext</source>
        <translation>動畫幀副檔名</translation>
    </message>
    <message>
        <source>job_name</source>
        <translation>作業名稱</translation>
    </message>
    <message>
        <source>output_dir</source>
        <translation>輸出目錄</translation>
    </message>
    <message>
        <source>job_type</source>
        <translation>作業型別</translation>
    </message>
    <message>
        <source>project_dir</source>
        <translation>專案目錄</translation>
    </message>
    <message>
        <source>job_id</source>
        <translation>作業編號</translation>
    </message>
    <message>
        <source>node_name</source>
        <translation>節點名稱</translation>
    </message>
    <message>
        <source>group</source>
        <translation>分組</translation>
    </message>
    <message>
        <source>output_file_name</source>
        <translation>輸出檔名</translation>
    </message>
</context>
<context>
    <name>kiln_monitoritem_widget</name>
    <message>
        <source>delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
</context>
<context>
    <name>kiln_newproject</name>
    <message>
        <source>new project</source>
        <translation>新建專案</translation>
    </message>
    <message>
        <source>close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>please enter project name</source>
        <translation>請輸入專案名稱</translation>
    </message>
    <message>
        <source>set current</source>
        <translation>設為當前</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
</context>
<context>
    <name>kiln_opennotice</name>
    <message>
        <source>No program opened the link. Copy its address into your browser:</source>
        <translation>沒有程式開啟該連結。請將網址複製到瀏覽器中：</translation>
    </message>
    <message>
        <source>No program opened the folder. Its path:</source>
        <translation>沒有程式開啟該資料夾。其路徑：</translation>
    </message>
</context>
<context>
    <name>kiln_page_bar</name>
    <message>
        <source>analysis clear</source>
        <translation>清空分析列表</translation>
    </message>
    <message>
        <source>downloadlist clear</source>
        <translation>清空下載列表</translation>
    </message>
</context>
<context>
    <name>kiln_param_set</name>
    <message>
        <source>parameter_set</source>
        <translation>參數設定</translation>
    </message>
    <message>
        <source>param set</source>
        <translation>參數設定</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Max Nodes</source>
        <translation>最大節點數</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Frame step</source>
        <translation>幀間隔</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <source>pre-rend</source>
        <translation>預渲染</translation>
    </message>
    <message>
        <source>apply all cameras/layers</source>
        <translation>應用到全部攝影機/層</translation>
    </message>
    <message>
        <source>rend-output</source>
        <translation>渲染輸出</translation>
    </message>
    <message>
        <source>Outfilename</source>
        <translation>輸出檔名</translation>
    </message>
    <message>
        <source>GPU</source>
        <translation>GPU</translation>
    </message>
    <message>
        <source>output</source>
        <translation>輸出</translation>
    </message>
    <message>
        <source>Blocks</source>
        <translation>分塊</translation>
    </message>
    <message>
        <source>size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>render-frame</source>
        <translation>渲染幀</translation>
    </message>
    <message>
        <source>class</source>
        <translation>類別</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>優先順序</translation>
    </message>
    <message>
        <source>LayerName</source>
        <translation>層名稱</translation>
    </message>
    <message>
        <source>SubLayerName</source>
        <translation>子層名稱</translation>
    </message>
    <message>
        <source>CommonOutput</source>
        <translation>通用輸出</translation>
    </message>
    <message>
        <source>OutputName</source>
        <translation>輸出名稱</translation>
    </message>
    <message>
        <source>UseDeepOutput</source>
        <translation>使用深度輸出</translation>
    </message>
    <message>
        <source>DeepOutputName</source>
        <translation>深度輸出名稱</translation>
    </message>
    <message>
        <source>ImageFormat</source>
        <translation>影象格式</translation>
    </message>
    <message>
        <source>V-Ray Setting</source>
        <translation>V-Ray 設定</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>kiln_paramset</name>
    <message>
        <source>Camera</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>層</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>節點</translation>
    </message>
    <message>
        <source>Pre-rendered frames are not in the set range!</source>
        <translation>預渲染幀不在設定的範圍內！</translation>
    </message>
</context>
<context>
    <name>kiln_pluginoptions</name>
    <message>
        <source>Automatic Install plugin failed, please install manually</source>
        <translation>自動安裝外掛失敗，請手動安裝</translation>
    </message>
    <message>
        <source>Copying 7Z from </source>
        <translation>從以下位置複製 7Z：</translation>
    </message>
    <message>
        <source> for 3Dsmax plugins failed, please try again later!</source>
        <translation> 供 3ds Max 外掛使用失敗，請稍後再試！</translation>
    </message>
    <message>
        <source>Copying analysis script from </source>
        <translation>從以下位置複製分析指令碼：</translation>
    </message>
    <message>
        <source>Get plugins failed!</source>
        <translation>獲取外掛失敗！</translation>
    </message>
    <message>
        <source>Get plugins failed, please try a later!</source>
        <translation>獲取外掛失敗，請稍後再試！</translation>
    </message>
    <message>
        <source>The plugins are already the latest!</source>
        <translation>外掛已是最新版本！</translation>
    </message>
    <message>
        <source>The current plugins version are already the latest version!</source>
        <translation>當前外掛已是最新版本！</translation>
    </message>
    <message>
        <source>The plugins are already the latest! Re-install that?</source>
        <translation>外掛已是最新版本！要重新安裝嗎？</translation>
    </message>
    <message>
        <source>New plugins detected, please make sure to close 3ds Max applications!</source>
        <translation>檢測到新外掛，請確保已關閉 3ds Max 程式！</translation>
    </message>
    <message>
        <source>Download plugins finish! Install now?</source>
        <translation>外掛下載完成！現在安裝嗎？</translation>
    </message>
    <message>
        <source>Download finish!
%1 download failed! please try a later!</source>
        <translation>下載完成！
%1 下載失敗！請稍後再試！</translation>
    </message>
</context>
<context>
    <name>kiln_preview</name>
    <message>
        <source>kiln_preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>split-render preview</source>
        <translation>分塊渲染預覽</translation>
    </message>
</context>
<context>
    <name>kiln_priority</name>
    <message>
        <source>Dialog</source>
        <translation>優先順序</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>優先順序</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>kiln_proj</name>
    <message>
        <source>close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>project name:</source>
        <translation>專案名稱：</translation>
    </message>
    <message>
        <source>soft version</source>
        <translation>軟體版本</translation>
    </message>
    <message>
        <source>subtask frame</source>
        <translation>子任務幀數</translation>
    </message>
    <message>
        <source>project dir</source>
        <translation>專案目錄</translation>
    </message>
    <message>
        <source>project download dir</source>
        <translation>專案下載目錄</translation>
    </message>
    <message>
        <source>project node</source>
        <translation>專案節點</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>應用</translation>
    </message>
</context>
<context>
    <name>kiln_rendercore_services</name>
    <message>
        <source>failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>are you sure to delete these jobs?</source>
        <translation>確定刪除這些作業嗎？</translation>
    </message>
    <message>
        <source>Are you sure to restart the whole job?</source>
        <translation>確定重新開始整個作業嗎？</translation>
    </message>
    <message>
        <source>Your charge is over, please recharge and reoperate again!</source>
        <translation>您的餘額已用完，請充值後重新操作！</translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation>重置失敗幀</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳過</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Formal render</source>
        <translation>正式渲染</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新開始</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Job info</source>
        <translation>作業資訊</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>幀</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Repair Frame</source>
        <translation>補幀</translation>
    </message>
</context>
<context>
    <name>kiln_row_clarisseitem</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>kiln_row_item</name>
    <message>
        <source>Lock Aspect Ratio</source>
        <translation>鎖定寬高比</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Resolve</source>
        <translation>解算</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>範圍</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Frames/Tasks</source>
        <translation>幀數/任務</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>間隔</translation>
    </message>
</context>
<context>
    <name>kiln_scene_headerview</name>
    <message>
        <source>project name</source>
        <translation>專案名稱</translation>
    </message>
    <message>
        <source>job name</source>
        <translation>作業名稱</translation>
    </message>
    <message>
        <source>progress</source>
        <translation>進度</translation>
    </message>
    <message>
        <source>upload status</source>
        <translation>上傳狀態</translation>
    </message>
    <message>
        <source>time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>all</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>running</source>
        <translation>渲染中</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>已暫停</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>finish</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>reason</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>scene name</source>
        <translation>場景名稱</translation>
    </message>
    <message>
        <source>annlysis state</source>
        <translation>分析狀態</translation>
    </message>
    <message>
        <source>start time</source>
        <translation>開始時間</translation>
    </message>
    <message>
        <source>analysis result</source>
        <translation>分析結果</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>篩選</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>kiln_scene_item</name>
    <message>
        <source>analysis failed</source>
        <translation>分析失敗</translation>
    </message>
    <message>
        <source>MasterLayer missing please check the scene</source>
        <translation>缺少 MasterLayer，請檢查場景</translation>
    </message>
    <message>
        <source>If the modification is still unable to analyze, please contact to the Engineer.</source>
        <translation>若修改後仍無法分析，請聯絡工程師。</translation>
    </message>
    <message>
        <source>No renderable layers!</source>
        <translation>沒有可渲染的層！</translation>
    </message>
    <message>
        <source>Please enable at least one render layer!</source>
        <translation>請至少啟用一個渲染層！</translation>
    </message>
    <message>
        <source>param set</source>
        <translation>參數設定</translation>
    </message>
    <message>
        <source>Camera name contains illegal characters</source>
        <translation>攝影機名稱含有非法字元</translation>
    </message>
    <message>
        <source>, camera name contains illegal characters</source>
        <translation>，攝影機名稱含有非法字元</translation>
    </message>
    <message>
        <source>Region rendering cannot be simultaneous with block rendering</source>
        <translation>區域渲染不能與分塊渲染同時使用</translation>
    </message>
    <message>
        <source>, region rendering cannot be simultaneous with block rendering</source>
        <translation>，區域渲染不能與分塊渲染同時使用</translation>
    </message>
    <message>
        <source>Negative frame is not support</source>
        <translation>不支援負數幀</translation>
    </message>
    <message>
        <source>, negative frame is not support</source>
        <translation>，不支援負數幀</translation>
    </message>
    <message>
        <source>Masterlayers error</source>
        <translation>MasterLayer 錯誤</translation>
    </message>
    <message>
        <source>, masterlayers error</source>
        <translation>，MasterLayer 錯誤</translation>
    </message>
    <message>
        <source>Renderable layers do not exist</source>
        <translation>不存在可渲染的層</translation>
    </message>
    <message>
        <source>, renderable layers do not exist</source>
        <translation>，不存在可渲染的層</translation>
    </message>
    <message>
        <source>Layer&apos;s name contains &quot; &quot; or &quot;.&quot;at the end</source>
        <translation>層名稱以「 」或「.」結尾</translation>
    </message>
    <message>
        <source>, layer&apos;s name contains &quot; &quot; or &quot;.&quot;at the end</source>
        <translation>，層名稱以「 」或「.」結尾</translation>
    </message>
    <message>
        <source>Analysis process crashed</source>
        <translation>分析程序崩潰</translation>
    </message>
    <message>
        <source>, analysis process crashed</source>
        <translation>，分析程序崩潰</translation>
    </message>
    <message>
        <source>Analysis failed</source>
        <translation>分析失敗</translation>
    </message>
    <message>
        <source>, analysis failed</source>
        <translation>，分析失敗</translation>
    </message>
    <message>
        <source>Scene&apos;s project is missing</source>
        <translation>場景的工程缺失</translation>
    </message>
    <message>
        <source>, scene&apos;s project is missing</source>
        <translation>，場景的工程缺失</translation>
    </message>
    <message>
        <source>No output node</source>
        <translation>沒有輸出節點</translation>
    </message>
    <message>
        <source>, no output node</source>
        <translation>，沒有輸出節點</translation>
    </message>
    <message>
        <source>Frame range is over 9999!</source>
        <translation>幀範圍超過 9999！</translation>
    </message>
    <message>
        <source>, Frame range is over 9999!</source>
        <translation>，幀範圍超過 9999！</translation>
    </message>
    <message>
        <source>Start frame cannot be bigger than end frame, please revise and submit again</source>
        <translation>起始幀不能大於結束幀，請修改後重新提交</translation>
    </message>
    <message>
        <source>, start frame cannot be bigger than end frame, please revise and submit again</source>
        <translation>，起始幀不能大於結束幀，請修改後重新提交</translation>
    </message>
    <message>
        <source>The progressive pass,time and noise level are not limited in Corona,Please revise and submit again</source>
        <translation>Corona 中未限制漸進通道數、時間和噪點級別，請修改後重新提交</translation>
    </message>
    <message>
        <source>, the progressive pass,time and noise level are not limited in Corona, please revise and submit again</source>
        <translation>，Corona 中未限制漸進通道數、時間和噪點級別，請修改後重新提交</translation>
    </message>
    <message>
        <source>Low Software Version</source>
        <translation>軟體版本過低</translation>
    </message>
    <message>
        <source>, low software version</source>
        <translation>，軟體版本過低</translation>
    </message>
    <message>
        <source>Analysis result is exception, please check it and try again</source>
        <translation>分析結果異常，請檢查後重試</translation>
    </message>
    <message>
        <source>, Analysis result is exception, please check it and try again</source>
        <translation>，分析結果異常，請檢查後重試</translation>
    </message>
    <message>
        <source>Don&apos;t select camera</source>
        <translation>未選擇攝影機</translation>
    </message>
    <message>
        <source>, Don&apos;t select camera</source>
        <translation>，未選擇攝影機</translation>
    </message>
    <message>
        <source>No software</source>
        <translation>沒有軟體</translation>
    </message>
    <message>
        <source>, No software</source>
        <translation>，沒有軟體</translation>
    </message>
    <message>
        <source>Missing outputs</source>
        <translation>缺少輸出</translation>
    </message>
    <message>
        <source>, missing outputs</source>
        <translation>，缺少輸出</translation>
    </message>
    <message>
        <source>None camera</source>
        <translation>沒有攝影機</translation>
    </message>
    <message>
        <source>, none camera</source>
        <translation>，沒有攝影機</translation>
    </message>
    <message>
        <source>No custom camera</source>
        <translation>沒有自定義攝影機</translation>
    </message>
    <message>
        <source>, no custom camera</source>
        <translation>，沒有自定義攝影機</translation>
    </message>
    <message>
        <source>No selected camera</source>
        <translation>沒有選中的攝影機</translation>
    </message>
    <message>
        <source>, no selected camera</source>
        <translation>，沒有選中的攝影機</translation>
    </message>
    <message>
        <source>Error render element</source>
        <translation>渲染元素錯誤</translation>
    </message>
    <message>
        <source>, error render element</source>
        <translation>，渲染元素錯誤</translation>
    </message>
    <message>
        <source>Cannot switch layer</source>
        <translation>無法切換層</translation>
    </message>
    <message>
        <source>, cannot switch layer</source>
        <translation>，無法切換層</translation>
    </message>
    <message>
        <source>Exist same name files</source>
        <translation>存在同名檔案</translation>
    </message>
    <message>
        <source>, exist same name files</source>
        <translation>，存在同名檔案</translation>
    </message>
    <message>
        <source>Region rendering</source>
        <translation>區域渲染</translation>
    </message>
    <message>
        <source>, region rendering</source>
        <translation>，區域渲染</translation>
    </message>
    <message>
        <source>Progressive pass and noise level is not limited in corona</source>
        <translation>Corona 中未限制漸進通道數和噪點級別</translation>
    </message>
    <message>
        <source>, progressive pass and noise level is not limited in corona</source>
        <translation>，Corona 中未限制漸進通道數和噪點級別</translation>
    </message>
    <message>
        <source>Missing files</source>
        <translation>缺少檔案</translation>
    </message>
    <message>
        <source>, missing files</source>
        <translation>，缺少檔案</translation>
    </message>
    <message>
        <source>Scene layers error</source>
        <translation>場景層錯誤</translation>
    </message>
    <message>
        <source>, scene layers error</source>
        <translation>，場景層錯誤</translation>
    </message>
    <message>
        <source>Russian reference File exists</source>
        <translation>存在俄文引用檔案</translation>
    </message>
    <message>
        <source>, russian reference File exists</source>
        <translation>，存在俄文引用檔案</translation>
    </message>
    <message>
        <source>Please resubmit after delete pgYetiPreRender!</source>
        <translation>請刪除 pgYetiPreRender 後重新提交！</translation>
    </message>
    <message>
        <source>, Please resubmit after delete pgYetiPreRender!</source>
        <translation>，請刪除 pgYetiPreRender 後重新提交！</translation>
    </message>
    <message>
        <source>analysis timeout</source>
        <translation>分析超時</translation>
    </message>
</context>
<context>
    <name>kiln_scene_table</name>
    <message>
        <source>Are you sure to delete those scene?</source>
        <translation>確定刪除這些場景嗎？</translation>
    </message>
    <message>
        <source>Are you sure to clear all scenes?</source>
        <translation>確定清空全部場景嗎？</translation>
    </message>
    <message>
        <source>start analysis</source>
        <translation>開始分析</translation>
    </message>
    <message>
        <source>stop analysis</source>
        <translation>停止分析</translation>
    </message>
    <message>
        <source>re-analysis</source>
        <translation>重新分析</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>commit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>優先順序</translation>
    </message>
    <message>
        <source>path</source>
        <translation>路徑</translation>
    </message>
</context>
<context>
    <name>kiln_sceneanalysis</name>
    <message>
        <source>The original project of the job does not exist, Current project is %1 , cannot submit %2 scene, please reset current project and reduplicate again!</source>
        <translation>作業的原專案不存在，當前專案為 %1，無法提交 %2 場景，請重新設定當前專案後再次複製！</translation>
    </message>
    <message>
        <source>scene name cannot contain quotes.</source>
        <translation>場景名稱不能包含引號。</translation>
    </message>
    <message>
        <source>Plugin request not json!</source>
        <translation>外掛請求不是 JSON！</translation>
    </message>
    <message>
        <source>Plugin request scene file %1 not exist!</source>
        <translation>外掛請求的場景檔案 %1 不存在！</translation>
    </message>
    <message>
        <source>Plugin request ret file %1 not exist!</source>
        <translation>外掛請求的結果檔案 %1 不存在！</translation>
    </message>
    <message>
        <source>The job cannot be duplicated: %1</source>
        <translation>無法複製該作業：%1</translation>
    </message>
    <message>
        <source>The job of scene %1 was not submitted. To submit it again, choose re-submit on its row of the upload page.</source>
        <translation>場景 %1 的作業未能提交。如需重新提交，請在上傳頁面該作業所在行選擇「重新提交」。</translation>
    </message>
    <message>
        <source>A job was not submitted. To submit it again, choose re-submit on its row of the upload page.</source>
        <translation>有作業未能提交。如需重新提交，請在上傳頁面該作業所在行選擇「重新提交」。</translation>
    </message>
</context>
<context>
    <name>kiln_scenebase</name>
    <message>
        <source>There has no project, please create the right project first!</source>
        <translation>還沒有專案，請先建立相應的專案！</translation>
    </message>
    <message>
        <source>Current project configuration is not correct!</source>
        <translation>當前專案配置不正確！</translation>
    </message>
    <message>
        <source>Current project is %1 , cannot submit %2 scene!</source>
        <translation>當前專案為 %1，無法提交 %2 場景！</translation>
    </message>
    <message>
        <source>scene name cannot contain &quot;.&quot; or &quot; &quot; at the end.</source>
        <translation>場景名稱不能以「.」或「 」結尾。</translation>
    </message>
    <message>
        <source>scene name cannot contain Russian.</source>
        <translation>場景名稱不能包含俄文。</translation>
    </message>
    <message>
        <source>scene name cannot contain quotes.</source>
        <translation>場景名稱不能包含引號。</translation>
    </message>
    <message>
        <source>scene type exception</source>
        <translation>場景型別異常</translation>
    </message>
    <message>
        <source>script exception</source>
        <translation>指令碼異常</translation>
    </message>
    <message>
        <source>opening</source>
        <translation>開啟中</translation>
    </message>
    <message>
        <source>parsing ret file</source>
        <translation>解析結果檔案中</translation>
    </message>
</context>
<context>
    <name>kiln_sceneitem_widget</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>param set</source>
        <translation>參數設定</translation>
    </message>
</context>
<context>
    <name>kiln_service_wait</name>
    <message>
        <source>Connection lost</source>
        <translation>連線已中斷</translation>
    </message>
    <message>
        <source>The render farm service cannot be reached. The client tries again every %1 seconds and goes on as soon as the service answers.</source>
        <translation>無法連線至渲染農場服務。用戶端每 %1 秒重試一次，服務一旦回應即繼續。</translation>
    </message>
    <message>
        <source>Retry now</source>
        <translation>立即重試</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>kiln_setcolumn</name>
    <message>
        <source>Dialog</source>
        <translation>選擇列</translation>
    </message>
    <message>
        <source>select column</source>
        <translation>選擇列</translation>
    </message>
    <message>
        <source>Select the column you want to display, and drag and drop to adjust the column display order.</source>
        <translation>選擇要顯示的列，拖放可調整列的顯示順序。</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>kiln_speedtest</name>
    <message>
        <source>test now</source>
        <translation>立即測試</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>failed!</source>
        <translation>失敗！</translation>
    </message>
</context>
<context>
    <name>kiln_speedtestClass</name>
    <message>
        <source>Skyvane Speed Test</source>
        <translation>Skyvane 測速</translation>
    </message>
    <message>
        <source>SpeedTest</source>
        <translation>測速</translation>
    </message>
    <message>
        <source>close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Platform :</source>
        <translation>平臺：</translation>
    </message>
    <message>
        <source>Circuit :</source>
        <translation>線路：</translation>
    </message>
    <message>
        <source>Current platform :</source>
        <translation>當前平臺：</translation>
    </message>
    <message>
        <source>Current circuit :</source>
        <translation>當前線路：</translation>
    </message>
    <message>
        <source>Current speed :</source>
        <translation>當前速度：</translation>
    </message>
    <message>
        <source>download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>上傳</translation>
    </message>
    <message>
        <source>Test now</source>
        <translation>立即測試</translation>
    </message>
</context>
<context>
    <name>kiln_transferworker</name>
    <message>
        <source>The file %1, which keeps the analysis results still to be uploaded, was damaged. %2 of them are uploaded; the others are lost to the background transfer. The damaged file is kept as %3.</source>
        <translation>記錄待上傳分析結果的檔案 %1 已損壞。其中 %2 個會繼續上傳；其餘的背景傳輸已無法上傳。損壞的檔案已保留為 %3。</translation>
    </message>
    <message>
        <source>background transfer</source>
        <translation>背景傳輸</translation>
    </message>
</context>
<context>
    <name>kiln_tray</name>
    <message>
        <source>show</source>
        <translation>顯示</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>設置</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Balance Insufficient</source>
        <translation>餘額不足</translation>
    </message>
    <message>
        <source>Please check your balance!</source>
        <translation>請查看您的餘額！</translation>
    </message>
    <message>
        <source>Your balance in your Orvo account is less than</source>
        <translation>您的 Orvo 帳戶餘額已低於</translation>
    </message>
    <message>
        <source>. Please recharge in time in order not to affect your rendering!</source>
        <translation>，請及時充值，以免影響渲染！</translation>
    </message>
    <message>
        <source>Your Orvo account is out of charge. The running frames will continue, but you still do not download the output images unless you recharge your account. The waiting frames will stop antomactically and can be started when you recharge and click &quot;Start&quot;</source>
        <translation>您的 Orvo 帳戶餘額已用完。正在渲染的幀會繼續，但充值之前無法下載輸出圖片。等待中的幀會自動停止，充值後點擊「開始」即可繼續。</translation>
    </message>
    <message>
        <source>your combo</source>
        <translation>您的套餐</translation>
    </message>
    <message>
        <source>has been used by</source>
        <translation>已使用</translation>
    </message>
    <message>
        <source>core-hours and</source>
        <translation>核時，剩餘</translation>
    </message>
    <message>
        <source>core-hours remaining. There are in all</source>
        <translation>核時。帳戶中共剩餘</translation>
    </message>
    <message>
        <source>in your account!</source>
        <translation>核時！</translation>
    </message>
    <message>
        <source>Combo Used</source>
        <translation>套餐使用情況</translation>
    </message>
    <message>
        <source>Check balance</source>
        <translation>查看餘額</translation>
    </message>
    <message>
        <source>Please check your balance some times!</source>
        <translation>請不時查看您的餘額！</translation>
    </message>
</context>
<context>
    <name>kiln_ui</name>
    <message>
        <source>Only completed frames will be downloaded</source>
        <translation>僅下載已完成的幀</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Formal render</source>
        <translation>正式渲染</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新開始</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Job info</source>
        <translation>作業資訊</translation>
    </message>
    <message>
        <source>Auto-download</source>
        <translation>自動下載</translation>
    </message>
    <message>
        <source>Repair Frame</source>
        <translation>補幀</translation>
    </message>
    <message>
        <source>Set Priority</source>
        <translation>設定優先順序</translation>
    </message>
    <message>
        <source>Accelerate</source>
        <translation>加速</translation>
    </message>
    <message>
        <source>Parent Jobs</source>
        <translation>父作業</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>複製作業</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳過</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation>重置失敗幀</translation>
    </message>
    <message>
        <source>Frame Output</source>
        <translation>幀輸出</translation>
    </message>
    <message>
        <source>Task Log</source>
        <translation>任務日誌</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Error Info</source>
        <translation>錯誤資訊</translation>
    </message>
    <message>
        <source>The error code %1 doesn&apos;t exist.
 If you want to know more information, please contact the administrator.</source>
        <translation>錯誤程式碼 %1 不存在。
 如需瞭解更多資訊，請聯絡管理員。</translation>
    </message>
    <message>
        <source>Are you sure to restart the whole job?</source>
        <translation>確定重新開始整個作業嗎？</translation>
    </message>
    <message>
        <source>Filters:</source>
        <translation>篩選：</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>渲染中</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>已刪除</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暫停</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待處理</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>kiln_ui</source>
        <translation>渲染</translation>
    </message>
    <message>
        <source>search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>&lt;&lt; close</source>
        <translation>&lt;&lt; 關閉</translation>
    </message>
    <message>
        <source>frame</source>
        <translation>幀</translation>
    </message>
    <message>
        <source>job info</source>
        <translation>作業資訊</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
</context>
<context>
    <name>kiln_update</name>
    <message>
        <source>file download failed, please try again! error code: %1</source>
        <translation>檔案下載失敗，請重試！錯誤代碼：%1</translation>
    </message>
    <message>
        <source>file download failed, please try again! error code:%1</source>
        <translation>檔案下載失敗，請重試！錯誤代碼：%1</translation>
    </message>
</context>
<context>
    <name>kiln_updateWidget</name>
    <message>
        <source>kiln_updater</source>
        <translation>升級程式</translation>
    </message>
    <message>
        <source>new version detected</source>
        <translation>偵測到新版本</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>升級</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The installer could not be started, please try again! error code: %1</source>
        <translation>無法啟動安裝程式，請重試！錯誤代碼：%1</translation>
    </message>
</context>
<context>
    <name>kiln_userdata_guard</name>
    <message>
        <source>Your data in %1 is in use by the client in another session. Close the client there, then start it here again.</source>
        <translation>您在 %1 中的資料正被另一個工作階段中的用戶端使用。請先關閉那裡的用戶端，再在這裡重新啟動。</translation>
    </message>
    <message>
        <source>Skyvane Render Farm</source>
        <translation>Skyvane Render Farm</translation>
    </message>
    <message>
        <source>The lock file of your data, %1, cannot be used: %2. The client does not start without it, so that no two sessions use your data at once.</source>
        <translation>您的資料的鎖定檔案 %1 無法使用：%2。沒有它用戶端不會啟動，以免兩個工作階段同時使用您的資料。</translation>
    </message>
</context>
<context>
    <name>kiln_vray_set</name>
    <message>
        <source>Single frame</source>
        <translation>單幀</translation>
    </message>
    <message>
        <source>Multi frame</source>
        <translation>多幀</translation>
    </message>
    <message>
        <source>From File</source>
        <translation>從檔案</translation>
    </message>
    <message>
        <source>Add to current map</source>
        <translation>新增到當前貼圖</translation>
    </message>
    <message>
        <source>Incremental add to current map</source>
        <translation>增量新增到當前貼圖</translation>
    </message>
    <message>
        <source>Animation(prepass)</source>
        <translation>動畫（預處理）</translation>
    </message>
    <message>
        <source>Animation(rendering)</source>
        <translation>動畫（渲染）</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>33%</source>
        <translation>33%</translation>
    </message>
    <message>
        <source>25%</source>
        <translation>25%</translation>
    </message>
    <message>
        <source>20%</source>
        <translation>20%</translation>
    </message>
    <message>
        <source>Infomation</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>V-Ray Settings</source>
        <translation>V-Ray 設定</translation>
    </message>
    <message>
        <source>Irradiance map</source>
        <translation>發光貼圖</translation>
    </message>
    <message>
        <source>model: </source>
        <translation>模式：</translation>
    </message>
    <message>
        <source>scale:</source>
        <translation>比例：</translation>
    </message>
    <message>
        <source>step:</source>
        <translation>步長：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>kiln_warning_info</name>
    <message>
        <source>terrible infos</source>
        <translation>嚴重問題</translation>
    </message>
    <message>
        <source>missing files</source>
        <translation>缺少檔案</translation>
    </message>
    <message>
        <source>error layers</source>
        <translation>錯誤的層</translation>
    </message>
    <message>
        <source>duplicate files</source>
        <translation>重複檔案</translation>
    </message>
    <message>
        <source>The scene is analyzed using low-level rendering software. Please ignore this message if you confirm to use this version for analysis.</source>
        <translation>該場景使用較低版本的渲染軟體分析。如確認使用此版本分析，請忽略此訊息。</translation>
    </message>
    <message>
        <source>&quot;Separate render channels&quot; must be checked and the ouput image format must be selected in order to save image automatically when VFB is used in the scene file.</source>
        <translation>場景檔案使用 VFB 時，必須勾選「Separate render channels」並選擇輸出圖片格式，才能自動儲存圖片。</translation>
    </message>
    <message>
        <source>The camera viewport was not selected when your scene file was saved. Please select the used camera through clicking parameter setting. Please ignore this message if you do not need camera!</source>
        <translation>儲存場景檔案時未選擇攝影機視口。請點選參數設定選擇所用的攝影機。如不需要攝影機，請忽略此訊息！</translation>
    </message>
    <message>
        <source>Block rendering is not recommended in corona. Please limit progressive pass (Pass Limit) and noise level (Noise Level) if you still want to use block rendering. Please ignore this message if you do not choose block rendering.</source>
        <translation>Corona 不建議使用分塊渲染。如仍要分塊渲染，請限制漸進通道數（Pass Limit）和噪點級別（Noise Level）。如未選擇分塊渲染，請忽略此訊息。</translation>
    </message>
    <message>
        <source>There is russian reference file in the scene.</source>
        <translation>場景中存在俄文引用檔案。</translation>
    </message>
    <message>
        <source>Region rendering is used in your scene file. Please ignore this message if you confirm to use block rendering.</source>
        <translation>您的場景檔案使用了區域渲染。如確認使用分塊渲染，請忽略此訊息。</translation>
    </message>
    <message>
        <source>checking duplicate file...</source>
        <translation>正在檢查重複檔案……</translation>
    </message>
    <message>
        <source>copy path</source>
        <translation>複製路徑</translation>
    </message>
    <message>
        <source>kiln_warning_info</source>
        <translation>警告資訊</translation>
    </message>
    <message>
        <source>analysis warning</source>
        <translation>分析警告</translation>
    </message>
    <message>
        <source>close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Warm prompt: please pay attention to the following warning, ignoring the warning may lead to errors in rendering, please confirm your operation.</source>
        <translation>溫馨提示：請注意以下警告，忽略警告可能導致渲染出錯，請確認您的操作。</translation>
    </message>
    <message>
        <source>Missing files, you can copy the above connection to find and add the appropriate file to the directory.</source>
        <translation>缺少檔案，您可以複製上面的路徑，找到相應的檔案並新增到該目錄中。</translation>
    </message>
    <message>
        <source>Then click &quot;</source>
        <translation>然後點選「</translation>
    </message>
    <message>
        <source>re check</source>
        <translation>重新檢查</translation>
    </message>
    <message>
        <source>&quot; to complete the submission.</source>
        <translation>」完成提交。</translation>
    </message>
    <message>
        <source>Above is the wrong layer of scene, please modify the scene to ensure that the correct rendering.</source>
        <translation>以上是場景中出錯的層，請修改場景以確保正確渲染。</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>amber field is crashed!</source>
        <translation>程式已崩潰！</translation>
    </message>
    <message>
        <source>app crash</source>
        <translation>程式崩潰</translation>
    </message>
    <message>
        <source>no more memory!</source>
        <translation>記憶體不足！</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged or empty; install the client again.</source>
        <translation>設定檔 %1 已損壞或為空，請重新安裝用戶端。</translation>
    </message>
    <message>
        <source>app start</source>
        <translation>程式啟動</translation>
    </message>
</context>
<context>
    <name>wgtConfiguration</name>
    <message>
        <source>Form</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>常規設定</translation>
    </message>
    <message>
        <source>Version Settings</source>
        <translation>版本設定</translation>
    </message>
    <message>
        <source>Transfer Settings</source>
        <translation>傳輸設定</translation>
    </message>
    <message>
        <source>Persion Settings</source>
        <translation>個人設定</translation>
    </message>
    <message>
        <source>Project Settings</source>
        <translation>專案設定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>應用</translation>
    </message>
    <message>
        <source>show project select dialog, when drag scene into client</source>
        <translation>拖入場景時顯示專案選擇對話方塊</translation>
    </message>
    <message>
        <source>auto download</source>
        <translation>自動下載</translation>
    </message>
    <message>
        <source>compress download</source>
        <translation>壓縮下載</translation>
    </message>
    <message>
        <source>houdini calculate</source>
        <translation>Houdini 解算</translation>
    </message>
    <message>
        <source>set argument</source>
        <translation>設定參數</translation>
    </message>
    <message>
        <source>compress scene</source>
        <translation>壓縮場景</translation>
    </message>
    <message>
        <source>upload scene only</source>
        <translation>僅上傳場景</translation>
    </message>
    <message>
        <source>prereander</source>
        <translation>預渲染</translation>
    </message>
    <message>
        <source>The pre rendered frame priority rendering</source>
        <translation>預渲染幀優先渲染</translation>
    </message>
    <message>
        <source>reanalysis</source>
        <translation>重新分析</translation>
    </message>
    <message>
        <source>Merge layers</source>
        <translation>合併層</translation>
    </message>
    <message>
        <source>if you set arguments for scene, it will not use default camera</source>
        <translation>為場景設定參數後，將不使用預設攝影機</translation>
    </message>
    <message>
        <source>Clarisse Merge layers</source>
        <translation>Clarisse 合併層</translation>
    </message>
    <message>
        <source>scene file version missing warning</source>
        <translation>場景檔案版本缺失警告</translation>
    </message>
    <message>
        <source>stop commit when anaysis faild</source>
        <translation>分析失敗時停止提交</translation>
    </message>
    <message>
        <source>3ds Max package mode</source>
        <translation>3ds Max 打包方式</translation>
    </message>
    <message>
        <source>Project mode</source>
        <translation>專案模式</translation>
    </message>
    <message>
        <source>Archive mode</source>
        <translation>歸檔模式</translation>
    </message>
    <message>
        <source>Append download path</source>
        <translation>追加下載路徑</translation>
    </message>
    <message>
        <source>Auto fail when analysis timeout</source>
        <translation>分析超時自動失敗</translation>
    </message>
    <message>
        <source>time </source>
        <translation>時間 </translation>
    </message>
    <message>
        <source>*Set between 30 and 300 </source>
        <translation>*設定範圍 30 ~ 300 </translation>
    </message>
    <message>
        <source>render timeout</source>
        <translation>渲染超時</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>*Set between 1 and 9000</source>
        <translation>*設定範圍 1 ~ 9000</translation>
    </message>
    <message>
        <source>warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>stop task</source>
        <translation>停止任務</translation>
    </message>
    <message>
        <source>Remind me when my balance is less than</source>
        <translation>餘額低於以下金額時提醒我</translation>
    </message>
    <message>
        <source>yuan </source>
        <translation>元 </translation>
    </message>
    <message>
        <source>Enable clipboard submit</source>
        <translation>啟用剪貼簿提交</translation>
    </message>
    <message>
        <source>default download path</source>
        <translation>預設下載路徑</translation>
    </message>
    <message>
        <source>analysis cache path</source>
        <translation>分析快取路徑</translation>
    </message>
    <message>
        <source>node</source>
        <translation>節點</translation>
    </message>
    <message>
        <source>plugin install</source>
        <translation>安裝外掛</translation>
    </message>
    <message>
        <source>Transfer methods available: FTP and TARN. TARN is a transfer solution of our own design; by a large number of test results, it can raise the speed 3 to 5 times in some Internet environments.</source>
        <translation>可用的傳輸方式：FTP 和 TARN。TARN 是我們自主設計的傳輸方案，大量測試結果表明，在部分網路環境下可將速度提升 3 到 5 倍。</translation>
    </message>
    <message>
        <source>Transfer Type：</source>
        <translation>傳輸方式：</translation>
    </message>
    <message>
        <source>TransferLine:</source>
        <translation>傳輸線路：</translation>
    </message>
    <message>
        <source>Upload Settings</source>
        <translation>上傳設定</translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation>下載設定</translation>
    </message>
    <message>
        <source>fair</source>
        <translation>公平</translation>
    </message>
    <message>
        <source>fixed</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Target Speed</source>
        <translation>目標速度</translation>
    </message>
    <message>
        <source>Mbps</source>
        <translation>Mbps</translation>
    </message>
    <message>
        <source>Maximum target </source>
        <translation>最大目標</translation>
    </message>
    <message>
        <source>Maximum target speed</source>
        <translation>最大目標速度</translation>
    </message>
    <message>
        <source>Maximum target speed: 5120 KB/s</source>
        <translation>最大目標速度：5120 KB/s</translation>
    </message>
    <message>
        <source>If you need to modify the parameter to Constant Speed Mode,please contact our technical support. Modify without permission may slow down the speed.</source>
        <translation>如需將參數改為恆速模式，請聯絡我們的技術支援。擅自修改可能會降低速度。</translation>
    </message>
    <message>
        <source>cencal the foler named &quot;Job_Sence name&quot;when download</source>
        <translation>下載時不建立名為「作業號_場景名」的資料夾</translation>
    </message>
    <message>
        <source>*no have Sence Level Folder</source>
        <translation>*沒有場景級資料夾</translation>
    </message>
    <message>
        <source>Render Sence Monitor Path</source>
        <translation>渲染場景監控路徑</translation>
    </message>
    <message>
        <source>Add Monitor path</source>
        <translation>新增監控路徑</translation>
    </message>
    <message>
        <source>Camera List</source>
        <translation>攝影機列表</translation>
    </message>
    <message>
        <source>Add Camera</source>
        <translation>新增攝影機</translation>
    </message>
    <message>
        <source>item list</source>
        <translation>專案列表</translation>
    </message>
    <message>
        <source>add item</source>
        <translation>新增專案</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation>選擇資料夾</translation>
    </message>
</context>
<context>
    <name>wgtLoading</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>載入中</translation>
    </message>
</context>
<context>
    <name>wgtPageBar</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>jump to</source>
        <translation>跳轉到</translation>
    </message>
    <message>
        <source>go</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>下一頁</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>末頁</translation>
    </message>
</context>
<context>
    <name>wgtProject</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>cur-project : </source>
        <translation>當前專案：</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>新建專案</translation>
    </message>
    <message>
        <source>Choose the project</source>
        <translation>選擇專案</translation>
    </message>
</context>
<context>
    <name>wgtSceneAnalysis</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>restart</source>
        <translation>重新開始</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>commit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>優先順序</translation>
    </message>
    <message>
        <source>search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
</context>
<context>
    <name>wgtSelectProj</name>
    <message>
        <source>Form</source>
        <translation>選擇專案</translation>
    </message>
    <message>
        <source>Select Project</source>
        <translation>選擇專案</translation>
    </message>
    <message>
        <source>close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Current Project:</source>
        <translation>當前專案：</translation>
    </message>
    <message>
        <source>Please select:</source>
        <translation>請選擇：</translation>
    </message>
    <message>
        <source>SoftVersion:</source>
        <translation>軟體版本：</translation>
    </message>
    <message>
        <source>Project NodePool:</source>
        <translation>專案節點池：</translation>
    </message>
    <message>
        <source>Don&apos;t prompt me again.</source>
        <translation>不再提示。</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>widget_login</name>
    <message>
        <source>kiln_amfclient_login</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>input password</source>
        <translation>請輸入密碼</translation>
    </message>
    <message>
        <source>Remember Me</source>
        <translation>記住密碼</translation>
    </message>
    <message>
        <source>Auto Login</source>
        <translation>自動登入</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>Register now</source>
        <translation>立即註冊</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>忘記密碼</translation>
    </message>
</context>
<context>
    <name>wizard</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>skip</source>
        <translation>跳過</translation>
    </message>
    <message>
        <source>next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>previous</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>done</source>
        <translation>完成</translation>
    </message>
</context>
</TS>
