<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Class</name>
    <message>
        <source>Class</source>
        <translation>新建摄像机</translation>
    </message>
    <message>
        <source>    摄像机：</source>
        <translation>    摄像机：</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
</context>
<context>
    <name>Form</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>contact :</source>
        <translation>客服热线：</translation>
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
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>KILNDownloadWidget</name>
    <message>
        <source>KNDownloadWidget</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>start download</source>
        <translation>开始下载</translation>
    </message>
    <message>
        <source>pause download</source>
        <translation>暂停下载</translation>
    </message>
    <message>
        <source>re-download</source>
        <translation>重新下载</translation>
    </message>
    <message>
        <source>delete download</source>
        <translation>删除下载</translation>
    </message>
    <message>
        <source>priority download</source>
        <translation>优先下载</translation>
    </message>
    <message>
        <source>open dir</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>jump to</source>
        <translation>跳转到</translation>
    </message>
    <message>
        <source>go</source>
        <translation>前往</translation>
    </message>
    <message>
        <source>download list</source>
        <translation>下载列表</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>download finished</source>
        <translation>下载完成</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>download progress</source>
        <translation>下载进度</translation>
    </message>
    <message>
        <source>time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>download status</source>
        <translation>下载状态</translation>
    </message>
    <message>
        <source>rate</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>failed reason</source>
        <translation>失败原因</translation>
    </message>
    <message>
        <source>size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>are you restart selected download task?</source>
        <translation>确定重新下载所选的下载任务吗？</translation>
    </message>
    <message>
        <source>are you delete this download task?</source>
        <translation>确定删除此下载任务吗？</translation>
    </message>
    <message>
        <source>are you delete selected download task?</source>
        <translation>确定删除所选的下载任务吗？</translation>
    </message>
    <message>
        <source>are you delete all download task?</source>
        <translation>确定删除全部下载任务吗？</translation>
    </message>
    <message>
        <source>all</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>download details</source>
        <translation>下载详情</translation>
    </message>
    <message>
        <source>all again</source>
        <translation>全部重新下载</translation>
    </message>
    <message>
        <source>info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>scene is already in the download list.</source>
        <translation>场景已在下载列表中。</translation>
    </message>
    <message>
        <source>scenes are already in the download list.</source>
        <translation>这些场景已在下载列表中。</translation>
    </message>
    <message>
        <source>failed to get the download file.</source>
        <translation>获取下载文件失败。</translation>
    </message>
    <message>
        <source>project name</source>
        <translation>项目名称</translation>
    </message>
    <message>
        <source>task id</source>
        <translation>任务编号</translation>
    </message>
    <message>
        <source>scene name</source>
        <translation>场景名称</translation>
    </message>
    <message>
        <source>layer</source>
        <translation>层</translation>
    </message>
    <message>
        <source>failed/remain/finished/skipped</source>
        <translation>失败/剩余/完成/跳过</translation>
    </message>
    <message>
        <source>start time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>end time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
</context>
<context>
    <name>KILNHeaderItem</name>
    <message>
        <source>KILNHeaderItem</source>
        <translation>表头项</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
</context>
<context>
    <name>KILNItemWidget</name>
    <message>
        <source>auto download</source>
        <translation>自动下载</translation>
    </message>
    <message>
        <source>priority download</source>
        <translation>优先下载</translation>
    </message>
    <message>
        <source>open dir</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>delete download</source>
        <translation>删除下载</translation>
    </message>
    <message>
        <source>re-download</source>
        <translation>重新下载</translation>
    </message>
</context>
<context>
    <name>KILNProgress</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>KILNRedownload</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>re-download</source>
        <translation>重新下载</translation>
    </message>
</context>
<context>
    <name>KILNTableHeader</name>
    <message>
        <source>KILNTableHeader</source>
        <translation>表头</translation>
    </message>
</context>
<context>
    <name>KILNText</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>KILN_GraphicsView</name>
    <message>
        <source>Holding control key and using wheel to zoom in or out.</source>
        <translation>按住 Ctrl 键并滚动鼠标滚轮可放大或缩小。</translation>
    </message>
</context>
<context>
    <name>KILN_RealTime_Preview</name>
    <message>
        <source>refresh interval</source>
        <translation>刷新间隔</translation>
    </message>
    <message>
        <source>frame</source>
        <translation>帧</translation>
    </message>
    <message>
        <source>program initialization...</source>
        <translation>程序初始化中……</translation>
    </message>
    <message>
        <source>screenshot failed!</source>
        <translation>截图失败！</translation>
    </message>
    <message>
        <source>render complete!</source>
        <translation>渲染完成！</translation>
    </message>
    <message>
        <source>unknown exception!</source>
        <translation>未知异常！</translation>
    </message>
</context>
<context>
    <name>KILN_SplitRender_Preview</name>
    <message>
        <source>Loading...</source>
        <translation>加载中……</translation>
    </message>
    <message>
        <source>get images fail, please try again later!</source>
        <translation>获取图片失败，请稍后再试！</translation>
    </message>
</context>
<context>
    <name>KNFileTable</name>
    <message>
        <source>Re-Upload</source>
        <translation>重新上传</translation>
    </message>
    <message>
        <source>Retry All</source>
        <translation>全部重试</translation>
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
        <translation>进行中</translation>
    </message>
    <message>
        <source>wait for retry</source>
        <translation>等待重试</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>wait for check</source>
        <translation>等待检查</translation>
    </message>
    <message>
        <source>check files</source>
        <translation>检查文件</translation>
    </message>
</context>
<context>
    <name>KNUploadWidget</name>
    <message>
        <source>KNUploadWidget</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新开始</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>优先级</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>连接中……</translation>
    </message>
    <message>
        <source>start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>restart</source>
        <translation>重新开始</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>优先级</translation>
    </message>
    <message>
        <source>start upload</source>
        <translation>开始上传</translation>
    </message>
    <message>
        <source>stop upload</source>
        <translation>停止上传</translation>
    </message>
    <message>
        <source>re-upload</source>
        <translation>重新上传</translation>
    </message>
    <message>
        <source>re-submit</source>
        <translation>重新提交</translation>
    </message>
    <message>
        <source>details</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Check details</source>
        <translation>查看详情</translation>
    </message>
    <message>
        <source>Are you sure to start the job(s)?</source>
        <translation>确定开始所选作业吗？</translation>
    </message>
    <message>
        <source>Are you sure to stop the job(s)?</source>
        <translation>确定停止所选作业吗？</translation>
    </message>
    <message>
        <source>Are you sure to restart the job(s)?</source>
        <translation>确定重新开始所选作业吗？</translation>
    </message>
    <message>
        <source>Are you sure to delete the job(s)?</source>
        <translation>确定删除所选作业吗？</translation>
    </message>
    <message>
        <source>Are you sure to set the job(s) priority?</source>
        <translation>确定设置所选作业的优先级吗？</translation>
    </message>
    <message>
        <source>Checking files, please wait!</source>
        <translation>正在检查文件，请稍候！</translation>
    </message>
    <message>
        <source>Upload fail</source>
        <translation>上传失败</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>提交中……</translation>
    </message>
    <message>
        <source>Submit fail</source>
        <translation>提交失败</translation>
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
        <translation>余额</translation>
    </message>
    <message>
        <source>Recharge</source>
        <translation>充值</translation>
    </message>
    <message>
        <source>Orvo Pan</source>
        <translation>Orvo 网盘</translation>
    </message>
    <message>
        <source>Open the website</source>
        <translation>打开官网</translation>
    </message>
    <message>
        <source>User menu</source>
        <translation>用户菜单</translation>
    </message>
    <message>
        <source>Balance details</source>
        <translation>余额详情</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>菜单</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize or restore</source>
        <translation>最大化或还原</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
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
        <translation>文本</translation>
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
        <translation>说明</translation>
    </message>
    <message>
        <source>textex2</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>QFtp</name>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>Invalid character in a command argument</source>
        <translation>命令参数中含有无效字符</translation>
    </message>
    <message>
        <source>Transfer mode set</source>
        <translation>已设置传输模式</translation>
    </message>
    <message>
        <source>Connecting to host failed:
%1</source>
        <translation>连接主机失败：
%1</translation>
    </message>
    <message>
        <source>Login failed:
%1</source>
        <translation>登录失败：
%1</translation>
    </message>
    <message>
        <source>Listing directory failed:
%1</source>
        <translation>列出目录失败：
%1</translation>
    </message>
    <message>
        <source>Changing directory failed:
%1</source>
        <translation>切换目录失败：
%1</translation>
    </message>
    <message>
        <source>Downloading file failed:
%1</source>
        <translation>下载文件失败：
%1</translation>
    </message>
    <message>
        <source>Uploading file failed:
%1</source>
        <translation>上传文件失败：
%1</translation>
    </message>
    <message>
        <source>Creating directory failed:
%1</source>
        <translation>创建目录失败：
%1</translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation>连接已关闭</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>找不到主机 %1</translation>
    </message>
    <message>
        <source>Connection refused to host %1</source>
        <translation>主机 %1 拒绝连接</translation>
    </message>
    <message>
        <source>Connection timed out to host %1</source>
        <translation>连接主机 %1 超时</translation>
    </message>
    <message>
        <source>Connected to host %1</source>
        <translation>已连接到主机 %1</translation>
    </message>
    <message>
        <source>Active mode is not possible on this connection</source>
        <translation>此连接无法使用主动模式</translation>
    </message>
    <message>
        <source>Connection refused for data connection</source>
        <translation>数据连接被拒绝</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>About us</source>
        <translation>关于我们</translation>
    </message>
    <message>
        <source>Skyvane Render Farm client
Version: V%1
</source>
        <translation>Skyvane 渲染农场客户端
版本：V%1
</translation>
    </message>
    <message>
        <source>Copyright (C) Skyvane Render Farm. All rights reserved.</source>
        <translation>版权所有 (C) Skyvane 渲染农场。保留所有权利。</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Set Current</source>
        <translation>设为当前</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Current Project</source>
        <translation>当前项目</translation>
    </message>
    <message>
        <source>Maximum target speed: </source>
        <translation>最大目标速度：</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Update plugin for %1 falied! 
Please close %1 application and try again!</source>
        <translation>更新 %1 插件失败！
请关闭 %1 程序后重试！</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>下载中</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>compressing</source>
        <translation>压缩中</translation>
    </message>
    <message>
        <source>waiting render</source>
        <translation>等待渲染</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>连接中</translation>
    </message>
    <message>
        <source>checking</source>
        <translation>检查中</translation>
    </message>
    <message>
        <source>For example: 1</source>
        <translation>例如：1</translation>
    </message>
    <message>
        <source>Frame parameters, the format is as</source>
        <translation>帧参数，格式如下</translation>
    </message>
    <message>
        <source>    Fill 1 means rendering the first frame;</source>
        <translation>    填 1 表示渲染第一帧；</translation>
    </message>
    <message>
        <source>    Frame range cannot be more than 4 digits.</source>
        <translation>    帧范围不能超过 4 位数。</translation>
    </message>
    <message>
        <source>For example: 1,2-10x1,21-30x2,31-40x1a2</source>
        <translation>例如：1,2-10x1,21-30x2,31-40x1a2</translation>
    </message>
    <message>
        <source>Custom the frame parameters, separated by an English comma, the format is as follows:</source>
        <translation>自定义帧参数，以英文逗号分隔，格式如下：</translation>
    </message>
    <message>
        <source>    1,2-10x1,21-30x2,31-40x1a2.</source>
        <translation>    1,2-10x1,21-30x2,31-40x1a2。</translation>
    </message>
    <message>
        <source>    &quot;1&quot; means rendering the first frame;</source>
        <translation>    “1”表示渲染第一帧；</translation>
    </message>
    <message>
        <source>    &quot;2 - 10x1&quot; means rendering each frame from the second to the tenth;</source>
        <translation>    “2 - 10x1”表示渲染第二帧到第十帧的每一帧；</translation>
    </message>
    <message>
        <source>    &quot;21 - 30x2&quot; means rendering every other frame from the twenty-first to the thirtieth;</source>
        <translation>    “21 - 30x2”表示从第二十一帧到第三十帧每隔一帧渲染一帧；</translation>
    </message>
    <message>
        <source>    &quot;31 - 40x1a2&quot; means rendering each frame from the thirty-first to the fortieth,each subtask render 2 frames;</source>
        <translation>    “31 - 40x1a2”表示渲染第三十一帧到第四十帧的每一帧，每个子任务渲染 2 帧；</translation>
    </message>
    <message>
        <source>    Frame range cannot be more than 4 digits, submit frame should not exceed 1000 frame at a time.</source>
        <translation>    帧范围不能超过 4 位数，每次提交不得超过 1000 帧。</translation>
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
        <translation>分析失败</translation>
    </message>
    <message>
        <source>analysis timeout</source>
        <translation>分析超时</translation>
    </message>
    <message>
        <source>analysis paused</source>
        <translation>分析已暂停</translation>
    </message>
    <message>
        <source>analysis warning</source>
        <translation>分析警告</translation>
    </message>
    <message>
        <source>wait compress</source>
        <translation>等待压缩</translation>
    </message>
    <message>
        <source>Upload list (%1)</source>
        <translation>上传列表（%1）</translation>
    </message>
    <message>
        <source>Upload failed (%1)</source>
        <translation>上传失败（%1）</translation>
    </message>
    <message>
        <source>Upload finish (%1)</source>
        <translation>上传完成（%1）</translation>
    </message>
    <message>
        <source>Output filename is empty or contains special characters(\/&lt;&gt;:*?&quot;|)!</source>
        <translation>输出文件名为空或包含特殊字符(\/&lt;&gt;:*?&quot;|)！</translation>
    </message>
    <message>
        <source>No selected camera!</source>
        <translation>没有选中的摄像机！</translation>
    </message>
    <message>
        <source>Camera[%1]&apos;s frame-step invalid!</source>
        <translation>摄像机[%1]的帧间隔无效！</translation>
    </message>
    <message>
        <source>The custom frame sequence is illegal.</source>
        <translation>自定义帧序列不合法。</translation>
    </message>
    <message>
        <source>invalid frame step!</source>
        <translation>帧间隔无效！</translation>
    </message>
    <message>
        <source>Layer[%1]&apos;s frame-step invalid!</source>
        <translation>层[%1]的帧间隔无效！</translation>
    </message>
    <message>
        <source>No renderable layers!</source>
        <translation>没有可渲染的层！</translation>
    </message>
    <message>
        <source>Node[%1]&apos;s frame-step invalid!</source>
        <translation>节点[%1]的帧间隔无效！</translation>
    </message>
    <message>
        <source>No renderable node!</source>
        <translation>没有可渲染的节点！</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>more infomation</source>
        <translation>更多信息</translation>
    </message>
    <message>
        <source>rerty</source>
        <translation>重试</translation>
    </message>
</context>
<context>
    <name>ScrollText</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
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
        <translation>启动中……</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中……</translation>
    </message>
    <message>
        <source>Current Version:</source>
        <translation>当前版本：</translation>
    </message>
</context>
<context>
    <name>headerView</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>kilnCameraSizeSetting</name>
    <message>
        <source>Form</source>
        <translation>摄像机尺寸</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>width:</source>
        <translation>宽：</translation>
    </message>
    <message>
        <source>height:</source>
        <translation>高：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>kiln_ad</name>
    <message>
        <source>kiln_ad</source>
        <translation>广告</translation>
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
        <translation>蓝色</translation>
    </message>
    <message>
        <source>language(&amp;L)</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>skin(&amp;S)</source>
        <translation>皮肤(&amp;S)</translation>
    </message>
    <message>
        <source>help(&amp;H)</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>updates(&amp;U)</source>
        <translation>更新(&amp;U)</translation>
    </message>
    <message>
        <source>update client</source>
        <translation>更新客户端</translation>
    </message>
    <message>
        <source>update plugins</source>
        <translation>更新插件</translation>
    </message>
    <message>
        <source>update notes</source>
        <translation>更新说明</translation>
    </message>
    <message>
        <source>about</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Getting plugins...</source>
        <translation>正在获取插件……</translation>
    </message>
    <message>
        <source>personal center</source>
        <translation>个人中心</translation>
    </message>
    <message>
        <source>render list</source>
        <translation>渲染清单</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>are you sure to quit?</source>
        <translation>确定要退出吗？</translation>
    </message>
    <message>
        <source>are you sure to log out?</source>
        <translation>确定要注销吗？</translation>
    </message>
    <message>
        <source>Lost connection with server, please restart the Render farm client!</source>
        <translation>与服务器的连接已断开，请重新启动渲染农场客户端！</translation>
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
        <translation>用户名或密码错误</translation>
    </message>
    <message>
        <source>Logon ip is rejected by the server</source>
        <translation>服务器拒绝了登录IP</translation>
    </message>
    <message>
        <source>Failed to login</source>
        <translation>登录失败</translation>
    </message>
    <message>
        <source>Root path is empty</source>
        <translation>根路径为空</translation>
    </message>
    <message>
        <source>User id is empty</source>
        <translation>用户ID为空</translation>
    </message>
</context>
<context>
    <name>kiln_c4d_proj</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>启用 GPU</translation>
    </message>
    <message>
        <source>renderer</source>
        <translation>渲染器</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>显卡</translation>
    </message>
</context>
<context>
    <name>kiln_camera_dialog</name>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>New Camera</source>
        <translation>新建摄像机</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>kiln_configuration_widget</name>
    <message>
        <source>get curent settings info faild</source>
        <translation>获取当前设置信息失败</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>常规设置</translation>
    </message>
    <message>
        <source>Version Settings</source>
        <translation>版本设置</translation>
    </message>
    <message>
        <source>Persion Settings</source>
        <translation>个人设置</translation>
    </message>
    <message>
        <source>Transfer Settings</source>
        <translation>传输设置</translation>
    </message>
    <message>
        <source>Project Settings</source>
        <translation>项目设置</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Auto Download</source>
        <translation>自动下载</translation>
    </message>
    <message>
        <source>Auto download when frame is complete</source>
        <translation>帧完成后自动下载</translation>
    </message>
    <message>
        <source>Merge layers</source>
        <translation>合并层</translation>
    </message>
    <message>
        <source>Clarisse Merge layers</source>
        <translation>Clarisse 合并层</translation>
    </message>
    <message>
        <source>Compress Download</source>
        <translation>压缩下载</translation>
    </message>
    <message>
        <source>Only the jobs completed after this option being choosed will be downloaded automatically</source>
        <translation>仅在选中此项后完成的作业会自动下载</translation>
    </message>
    <message>
        <source>Enable Pre-Render</source>
        <translation>启用预渲染</translation>
    </message>
    <message>
        <source>Pre-render 3 frames for checking</source>
        <translation>预渲染 3 帧用于检查</translation>
    </message>
    <message>
        <source>The pre rendered frame priority rendering</source>
        <translation>预渲染帧优先渲染</translation>
    </message>
    <message>
        <source>High priority for pre-rendering frames</source>
        <translation>预渲染帧优先</translation>
    </message>
    <message>
        <source>Auto download Houdini calculate work</source>
        <translation>自动下载 Houdini 解算结果</translation>
    </message>
    <message>
        <source>Set Argument</source>
        <translation>设置参数</translation>
    </message>
    <message>
        <source>Set parameters when analysis is complete</source>
        <translation>分析完成后设置参数</translation>
    </message>
    <message>
        <source>Upload Scene File Only</source>
        <translation>仅上传场景文件</translation>
    </message>
    <message>
        <source>Upload the scene file only</source>
        <translation>只上传场景文件</translation>
    </message>
    <message>
        <source>Compress Scene</source>
        <translation>压缩场景</translation>
    </message>
    <message>
        <source>Compress scene file before transfer</source>
        <translation>传输前压缩场景文件</translation>
    </message>
    <message>
        <source>Transfer Mode:</source>
        <translation>传输方式：</translation>
    </message>
    <message>
        <source>Auto Faild After Analysis Timeout</source>
        <translation>分析超时后自动失败</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Project List</source>
        <translation>项目列表</translation>
    </message>
    <message>
        <source>Render Timeout</source>
        <translation>渲染超时</translation>
    </message>
    <message>
        <source>Stop Commit When Analysis Faild</source>
        <translation>分析失败时停止提交</translation>
    </message>
    <message>
        <source>Alert and wait for confirmation when an error occurs</source>
        <translation>出错时提醒并等待确认</translation>
    </message>
    <message>
        <source>Enable clipboard submit</source>
        <translation>启用剪贴板提交</translation>
    </message>
    <message>
        <source>Enable clipboard submitting when the drag and drop submitting failed</source>
        <translation>拖放提交失败时启用剪贴板提交</translation>
    </message>
    <message>
        <source>*Set 1  ~ 300 Minutes</source>
        <translation>*设置范围 1 ~ 300 分钟</translation>
    </message>
    <message>
        <source>*Set  1 ~ 9000 Minutes</source>
        <translation>*设置范围 1 ~ 9000 分钟</translation>
    </message>
    <message>
        <source>ReAnalysis</source>
        <translation>重新分析</translation>
    </message>
    <message>
        <source>Analysis of the scene re analysis</source>
        <translation>对场景重新进行分析</translation>
    </message>
    <message>
        <source>Default download path</source>
        <translation>默认下载路径</translation>
    </message>
    <message>
        <source>Append download path</source>
        <translation>追加下载路径</translation>
    </message>
    <message>
        <source>Stop Work</source>
        <translation>停止作业</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>新建项目</translation>
    </message>
    <message>
        <source> SpeedTest </source>
        <translation> 测速 </translation>
    </message>
    <message>
        <source>TransferLine</source>
        <translation>传输线路</translation>
    </message>
    <message>
        <source>Cancel To Create The Folder Named &apos;JobNumber_SenceName&apos; When Download</source>
        <translation>下载时不创建名为“作业号_场景名”的文件夹</translation>
    </message>
    <message>
        <source>   *There is no scene-level folder</source>
        <translation>   *没有场景级文件夹</translation>
    </message>
    <message>
        <source>Render Sence Monitor Path</source>
        <translation>渲染场景监控路径</translation>
    </message>
    <message>
        <source>Camera List</source>
        <translation>摄像机列表</translation>
    </message>
    <message>
        <source>click the blank area if system failed to locate the path automatically</source>
        <translation>若系统未能自动找到路径，请点击空白处</translation>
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
        <translation>上传设置</translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation>下载设置</translation>
    </message>
    <message>
        <source>Target Speed</source>
        <translation>目标速度</translation>
    </message>
    <message>
        <source>If you need to modify the parameter to Constant Speed Mode, please contact our technical support. Modify without permission may slow down the speed.</source>
        <translation>如需将参数改为恒速模式，请联系我们的技术支持。擅自修改可能会降低速度。</translation>
    </message>
    <message>
        <source>Transfer methods available: FTP, TARN and ASPERA. TARN is our own transfer method and is several times faster on many networks; ASPERA is open only to members of the higher service levels.</source>
        <translation>可用的传输方式：FTP、TARN 和 ASPERA。TARN 是我们自主研发的传输方式，在许多网络下速度可快数倍；ASPERA 仅向较高服务等级的会员开放。</translation>
    </message>
    <message>
        <source>Item Name</source>
        <translation>项目名称</translation>
    </message>
    <message>
        <source>Item Type</source>
        <translation>项目类型</translation>
    </message>
    <message>
        <source>NodePool</source>
        <translation>节点池</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation>软件版本</translation>
    </message>
    <message>
        <source>Installation Path</source>
        <translation>安装路径</translation>
    </message>
    <message>
        <source>Plugin Status</source>
        <translation>插件状态</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>已安装</translation>
    </message>
    <message>
        <source>Select directory</source>
        <translation>选择目录</translation>
    </message>
    <message>
        <source>Plugins are installing...</source>
        <translation>插件安装中……</translation>
    </message>
    <message>
        <source>Plugins installed/updated list: 
%1</source>
        <translation>已安装/更新的插件列表：
%1</translation>
    </message>
    <message>
        <source>No plugins has been installed/updated!</source>
        <translation>没有安装或更新任何插件！</translation>
    </message>
    <message>
        <source>Install finish!</source>
        <translation>安装完成！</translation>
    </message>
    <message>
        <source>are you sure to delete the project named :%1 ?</source>
        <translation>确定删除名为 %1 的项目吗？</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>You have not opened ASPERA, click &quot;Ok&quot; to apply online</source>
        <translation>您尚未开通 ASPERA，点击“确定”在线申请</translation>
    </message>
    <message>
        <source>SpeedTest start faild</source>
        <translation>测速启动失败</translation>
    </message>
    <message>
        <source>Choose software installation path</source>
        <translation>选择软件安装路径</translation>
    </message>
    <message>
        <source>Your settings file %1 was damaged or empty, so your settings start again from the defaults. The damaged file is kept as %2.</source>
        <translation>您的设置文件 %1 已损坏或为空，设置已恢复为默认值。损坏的文件已保留为 %2。</translation>
    </message>
</context>
<context>
    <name>kiln_create_project</name>
    <message>
        <source>The project name should not contain &quot;.&quot; at the end.</source>
        <translation>项目名称不能以“.”结尾。</translation>
    </message>
    <message>
        <source>No node pool available for current platform!</source>
        <translation>当前平台没有可用的节点池！</translation>
    </message>
    <message>
        <source>select render output dir</source>
        <translation>选择渲染输出目录</translation>
    </message>
    <message>
        <source>select project dir</source>
        <translation>选择项目目录</translation>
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
        <translation>无法写入本地存储 %1：%2。客户端会保留这些更改，待磁盘可以写入时立即写入；请腾出磁盘空间。</translation>
    </message>
    <message>
        <source>The local store %1 was damaged and has been made again; what it held is lost to the client. The damaged file is kept as %2.</source>
        <translation>本地存储 %1 已损坏并已重新创建，其中的数据对客户端已丢失。损坏的文件已保留为 %2。</translation>
    </message>
</context>
<context>
    <name>kiln_dialog_frame</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>kiln_download_path</name>
    <message>
        <source>Dialog</source>
        <translation>追加下载路径</translation>
    </message>
    <message>
        <source>append download path</source>
        <translation>追加下载路径</translation>
    </message>
    <message>
        <source>Select the path you want to append, and drag and drop adjust to the path order</source>
        <translation>选择要追加的路径，拖放可调整路径顺序</translation>
    </message>
    <message>
        <source>Customize:</source>
        <translation>自定义：</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>预览：</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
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
        <translation>追加下载路径</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Task Id</source>
        <translation>任务号</translation>
    </message>
    <message>
        <source>Task Name</source>
        <translation>任务名称</translation>
    </message>
    <message>
        <source>Server Name</source>
        <translation>服务器名称</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>kiln_fill_frame</name>
    <message>
        <source>kiln_fill_frame</source>
        <translation>补帧</translation>
    </message>
    <message>
        <source>fill frame</source>
        <translation>补帧</translation>
    </message>
    <message>
        <source>job name</source>
        <translation>作业名称</translation>
    </message>
    <message>
        <source>custom frame</source>
        <translation>自定义帧</translation>
    </message>
    <message>
        <source>blocks</source>
        <translation>分块</translation>
    </message>
    <message>
        <source>submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>frame list is empty</source>
        <translation>帧列表为空</translation>
    </message>
    <message>
        <source>syntax error</source>
        <translation>格式错误</translation>
    </message>
    <message>
        <source>maximum frame number is 1000</source>
        <translation>最多 1000 帧</translation>
    </message>
    <message>
        <source>start frame should not be more than end frame</source>
        <translation>起始帧不能大于结束帧</translation>
    </message>
    <message>
        <source>job name is empty</source>
        <translation>作业名称为空</translation>
    </message>
</context>
<context>
    <name>kiln_frame_log</name>
    <message>
        <source>Dialog</source>
        <translation>任务日志</translation>
    </message>
    <message>
        <source>Task Log</source>
        <translation>任务日志</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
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
        <translation>上传</translation>
    </message>
    <message>
        <source>render</source>
        <translation>渲染</translation>
    </message>
    <message>
        <source>download</source>
        <translation>下载</translation>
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
        <translation>失败</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>已终止</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>已跳过</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暂停</translation>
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
        <translation>欠费</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>已删除</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
</context>
<context>
    <name>kiln_houdini_proj</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>启用 GPU</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>显卡</translation>
    </message>
</context>
<context>
    <name>kiln_http_proxy</name>
    <message>
        <source>The job list holds jobs of %1 that may be earlier renders of the same scene file, and the record of which of them were there before this render was submitted is lost. It was not submitted again, so that no job is made twice: if its job is not in the job list, choose re-submit on its row of the upload page.</source>
        <translation>作业列表中有 %1 的作业，可能是同一场景文件之前的渲染，而记录本次渲染提交前已有哪些作业的文件已丢失。为避免重复创建作业，本次渲染未再次提交：如果作业列表中没有它的作业，请在上传页面该作业所在行选择“重新提交”。</translation>
    </message>
    <message>
        <source>The service refused the project (code %1).</source>
        <translation>服务拒绝了该项目（代码 %1）。</translation>
    </message>
    <message>
        <source>The file %1, which keeps what the client submitted, was damaged and is kept as %2. Jobs waiting for their submit are looked for in the job list before they are sent, so none is submitted twice.</source>
        <translation>记录客户端提交的文件 %1 已损坏，已保留为 %2。等待提交的作业会先在作业列表中查找再发送，因此不会重复提交。</translation>
    </message>
</context>
<context>
    <name>kiln_launch</name>
    <message>
        <source>Loading...</source>
        <translation>加载中……</translation>
    </message>
    <message>
        <source>Copyright Skyvane Render Farm. All rights reserved.</source>
        <translation>Skyvane Render Farm 版权所有，保留所有权利。</translation>
    </message>
    <message>
        <source>Current version is the latest version!</source>
        <translation>当前已是最新版本！</translation>
    </message>
    <message>
        <source>Update Notes:</source>
        <translation>更新说明：</translation>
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
        <translation>制作人</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Maker</source>
        <translation>制作人</translation>
    </message>
</context>
<context>
    <name>kiln_max_proj</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>design sketch</source>
        <translation>设计草图</translation>
    </message>
    <message>
        <source>split render</source>
        <translation>分块渲染</translation>
    </message>
    <message>
        <source>Job can be speeded-up</source>
        <translation>作业可加速</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>启用 GPU</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>显卡</translation>
    </message>
</context>
<context>
    <name>kiln_maya_proj</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>启用 GPU</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>显卡</translation>
    </message>
    <message>
        <source>Auto Loading Plugins</source>
        <translation>自动加载插件</translation>
    </message>
    <message>
        <source>Auto loading plugins during analyzing scene</source>
        <translation>分析场景时自动加载插件</translation>
    </message>
</context>
<context>
    <name>kiln_menu_item</name>
    <message>
        <source>Project details</source>
        <translation>项目详情</translation>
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
        <translation>小时</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>RMB</source>
        <translation>人民币</translation>
    </message>
    <message>
        <source>Dollar</source>
        <translation>美元</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>积分</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>time out</source>
        <translation>超时</translation>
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
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>已删除</translation>
    </message>
    <message>
        <source>Waiting for rendering</source>
        <translation>等待渲染</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Arrears</source>
        <translation>欠费</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>已终止</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>已跳过</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Job Num</source>
        <translation>作业号</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>场景</translation>
    </message>
    <message>
        <source>Rendering/Failed/Rest/Finished</source>
        <translation>渲染中/失败/剩余/完成</translation>
    </message>
    <message>
        <source>Assignment Status</source>
        <translation>作业状态</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>费用</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>层</translation>
    </message>
    <message>
        <source>Company User</source>
        <translation>企业用户</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>摄像机</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>优先级</translation>
    </message>
    <message>
        <source>Task Num</source>
        <translation>任务号</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Frame Status</source>
        <translation>帧状态</translation>
    </message>
    <message>
        <source>Total Time</source>
        <translation>总耗时</translation>
    </message>
    <message>
        <source>tag_name</source>
        <translation>项目名称</translation>
    </message>
    <message>
        <source>is_split_render</source>
        <translation>是否分块渲染</translation>
    </message>
    <message>
        <source>average_render_time</source>
        <translation>平均渲染时间</translation>
    </message>
    <message>
        <source>total_render_time</source>
        <translation>总渲染时间</translation>
    </message>
    <message>
        <source>filename_prefix</source>
        <translation>文件名前缀</translation>
    </message>
    <message>
        <source>prerender_frames</source>
        <translation>预渲染帧</translation>
    </message>
    <message>
        <source>image_size</source>
        <translation>图像尺寸</translation>
    </message>
    <message>
        <source>camera_name</source>
        <translation>摄像机名称</translation>
    </message>
    <message>
        <source>image_format</source>
        <translation>图像格式</translation>
    </message>
    <message>
        <source>frame_padding</source>
        <translation>帧号位数</translation>
    </message>
    <message>
        <source>layer_name</source>
        <translation>层名称</translation>
    </message>
    <message>
        <source>frame_list</source>
        <translation>帧列表</translation>
    </message>
    <message>
        <source>renderer</source>
        <translation>渲染器</translation>
    </message>
    <message>
        <source>pool_name</source>
        <translation>节点池名称</translation>
    </message>
    <message>
        <source>scene_file</source>
        <translation>场景文件</translation>
    </message>
    <message>
        <source>frame_animation_ext</source>
        <translation>动画帧扩展名</translation>
    </message>
    <message>
        <source>job_name</source>
        <translation>作业名称</translation>
    </message>
    <message>
        <source>output_dir</source>
        <translation>输出目录</translation>
    </message>
    <message>
        <source>job_type</source>
        <translation>作业类型</translation>
    </message>
    <message>
        <source>project_dir</source>
        <translation>项目目录</translation>
    </message>
    <message>
        <source>job_id</source>
        <translation>作业编号</translation>
    </message>
    <message>
        <source>node_name</source>
        <translation>节点名称</translation>
    </message>
    <message>
        <source>group</source>
        <translation>分组</translation>
    </message>
    <message>
        <source>output_file_name</source>
        <translation>输出文件名</translation>
    </message>
</context>
<context>
    <name>kiln_monitoritem_widget</name>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>kiln_newproject</name>
    <message>
        <source>new project</source>
        <translation>新建项目</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>please enter project name</source>
        <translation>请输入项目名称</translation>
    </message>
    <message>
        <source>set current</source>
        <translation>设为当前</translation>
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
        <translation>没有程序打开该链接。请将地址复制到浏览器中：</translation>
    </message>
    <message>
        <source>No program opened the folder. Its path:</source>
        <translation>没有程序打开该文件夹。其路径：</translation>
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
        <translation>清空下载列表</translation>
    </message>
</context>
<context>
    <name>kiln_param_set</name>
    <message>
        <source>parameter_set</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>param set</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Max Nodes</source>
        <translation>最大节点数</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Frame step</source>
        <translation>帧间隔</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>摄像机</translation>
    </message>
    <message>
        <source>pre-rend</source>
        <translation>预渲染</translation>
    </message>
    <message>
        <source>apply all cameras/layers</source>
        <translation>应用到全部摄像机/层</translation>
    </message>
    <message>
        <source>rend-output</source>
        <translation>渲染输出</translation>
    </message>
    <message>
        <source>Outfilename</source>
        <translation>输出文件名</translation>
    </message>
    <message>
        <source>GPU</source>
        <translation>GPU</translation>
    </message>
    <message>
        <source>output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Blocks</source>
        <translation>分块</translation>
    </message>
    <message>
        <source>size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>render-frame</source>
        <translation>渲染帧</translation>
    </message>
    <message>
        <source>class</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>优先级</translation>
    </message>
    <message>
        <source>LayerName</source>
        <translation>层名称</translation>
    </message>
    <message>
        <source>SubLayerName</source>
        <translation>子层名称</translation>
    </message>
    <message>
        <source>CommonOutput</source>
        <translation>通用输出</translation>
    </message>
    <message>
        <source>OutputName</source>
        <translation>输出名称</translation>
    </message>
    <message>
        <source>UseDeepOutput</source>
        <translation>使用深度输出</translation>
    </message>
    <message>
        <source>DeepOutputName</source>
        <translation>深度输出名称</translation>
    </message>
    <message>
        <source>ImageFormat</source>
        <translation>图像格式</translation>
    </message>
    <message>
        <source>V-Ray Setting</source>
        <translation>V-Ray 设置</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>kiln_paramset</name>
    <message>
        <source>Camera</source>
        <translation>摄像机</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>层</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>节点</translation>
    </message>
    <message>
        <source>Pre-rendered frames are not in the set range!</source>
        <translation>预渲染帧不在设置的范围内！</translation>
    </message>
</context>
<context>
    <name>kiln_pluginoptions</name>
    <message>
        <source>Automatic Install plugin failed, please install manually</source>
        <translation>自动安装插件失败，请手动安装</translation>
    </message>
    <message>
        <source>Copying 7Z from </source>
        <translation>从以下位置复制 7Z：</translation>
    </message>
    <message>
        <source> for 3Dsmax plugins failed, please try again later!</source>
        <translation> 供 3ds Max 插件使用失败，请稍后再试！</translation>
    </message>
    <message>
        <source>Copying analysis script from </source>
        <translation>从以下位置复制分析脚本：</translation>
    </message>
    <message>
        <source>Get plugins failed!</source>
        <translation>获取插件失败！</translation>
    </message>
    <message>
        <source>Get plugins failed, please try a later!</source>
        <translation>获取插件失败，请稍后再试！</translation>
    </message>
    <message>
        <source>The plugins are already the latest!</source>
        <translation>插件已是最新版本！</translation>
    </message>
    <message>
        <source>The current plugins version are already the latest version!</source>
        <translation>当前插件已是最新版本！</translation>
    </message>
    <message>
        <source>The plugins are already the latest! Re-install that?</source>
        <translation>插件已是最新版本！要重新安装吗？</translation>
    </message>
    <message>
        <source>New plugins detected, please make sure to close 3ds Max applications!</source>
        <translation>检测到新插件，请确保已关闭 3ds Max 程序！</translation>
    </message>
    <message>
        <source>Download plugins finish! Install now?</source>
        <translation>插件下载完成！现在安装吗？</translation>
    </message>
    <message>
        <source>Download finish!
%1 download failed! please try a later!</source>
        <translation>下载完成！
%1 下载失败！请稍后再试！</translation>
    </message>
</context>
<context>
    <name>kiln_preview</name>
    <message>
        <source>kiln_preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>split-render preview</source>
        <translation>分块渲染预览</translation>
    </message>
</context>
<context>
    <name>kiln_priority</name>
    <message>
        <source>Dialog</source>
        <translation>优先级</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>优先级</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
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
        <translation>关闭</translation>
    </message>
    <message>
        <source>project name:</source>
        <translation>项目名称：</translation>
    </message>
    <message>
        <source>soft version</source>
        <translation>软件版本</translation>
    </message>
    <message>
        <source>subtask frame</source>
        <translation>子任务帧数</translation>
    </message>
    <message>
        <source>project dir</source>
        <translation>项目目录</translation>
    </message>
    <message>
        <source>project download dir</source>
        <translation>项目下载目录</translation>
    </message>
    <message>
        <source>project node</source>
        <translation>项目节点</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>kiln_rendercore_services</name>
    <message>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>are you sure to delete these jobs?</source>
        <translation>确定删除这些作业吗？</translation>
    </message>
    <message>
        <source>Are you sure to restart the whole job?</source>
        <translation>确定重新开始整个作业吗？</translation>
    </message>
    <message>
        <source>Your charge is over, please recharge and reoperate again!</source>
        <translation>您的余额已用完，请充值后重新操作！</translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation>重置失败帧</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Formal render</source>
        <translation>正式渲染</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新开始</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Job info</source>
        <translation>作业信息</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>帧</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Repair Frame</source>
        <translation>补帧</translation>
    </message>
</context>
<context>
    <name>kiln_row_clarisseitem</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>间隔</translation>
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
        <translation>锁定宽高比</translation>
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
        <translation>窗体</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Frames/Tasks</source>
        <translation>帧数/任务</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>间隔</translation>
    </message>
</context>
<context>
    <name>kiln_scene_headerview</name>
    <message>
        <source>project name</source>
        <translation>项目名称</translation>
    </message>
    <message>
        <source>job name</source>
        <translation>作业名称</translation>
    </message>
    <message>
        <source>progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>upload status</source>
        <translation>上传状态</translation>
    </message>
    <message>
        <source>time</source>
        <translation>时间</translation>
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
        <translation>已暂停</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>finish</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名称</translation>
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
        <translation>状态</translation>
    </message>
    <message>
        <source>scene name</source>
        <translation>场景名称</translation>
    </message>
    <message>
        <source>annlysis state</source>
        <translation>分析状态</translation>
    </message>
    <message>
        <source>start time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>analysis result</source>
        <translation>分析结果</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>kiln_scene_item</name>
    <message>
        <source>analysis failed</source>
        <translation>分析失败</translation>
    </message>
    <message>
        <source>MasterLayer missing please check the scene</source>
        <translation>缺少 MasterLayer，请检查场景</translation>
    </message>
    <message>
        <source>If the modification is still unable to analyze, please contact to the Engineer.</source>
        <translation>若修改后仍无法分析，请联系工程师。</translation>
    </message>
    <message>
        <source>No renderable layers!</source>
        <translation>没有可渲染的层！</translation>
    </message>
    <message>
        <source>Please enable at least one render layer!</source>
        <translation>请至少启用一个渲染层！</translation>
    </message>
    <message>
        <source>param set</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>Camera name contains illegal characters</source>
        <translation>摄像机名称含有非法字符</translation>
    </message>
    <message>
        <source>, camera name contains illegal characters</source>
        <translation>，摄像机名称含有非法字符</translation>
    </message>
    <message>
        <source>Region rendering cannot be simultaneous with block rendering</source>
        <translation>区域渲染不能与分块渲染同时使用</translation>
    </message>
    <message>
        <source>, region rendering cannot be simultaneous with block rendering</source>
        <translation>，区域渲染不能与分块渲染同时使用</translation>
    </message>
    <message>
        <source>Negative frame is not support</source>
        <translation>不支持负数帧</translation>
    </message>
    <message>
        <source>, negative frame is not support</source>
        <translation>，不支持负数帧</translation>
    </message>
    <message>
        <source>Masterlayers error</source>
        <translation>MasterLayer 错误</translation>
    </message>
    <message>
        <source>, masterlayers error</source>
        <translation>，MasterLayer 错误</translation>
    </message>
    <message>
        <source>Renderable layers do not exist</source>
        <translation>不存在可渲染的层</translation>
    </message>
    <message>
        <source>, renderable layers do not exist</source>
        <translation>，不存在可渲染的层</translation>
    </message>
    <message>
        <source>Layer&apos;s name contains &quot; &quot; or &quot;.&quot;at the end</source>
        <translation>层名称以“ ”或“.”结尾</translation>
    </message>
    <message>
        <source>, layer&apos;s name contains &quot; &quot; or &quot;.&quot;at the end</source>
        <translation>，层名称以“ ”或“.”结尾</translation>
    </message>
    <message>
        <source>Analysis process crashed</source>
        <translation>分析进程崩溃</translation>
    </message>
    <message>
        <source>, analysis process crashed</source>
        <translation>，分析进程崩溃</translation>
    </message>
    <message>
        <source>Analysis failed</source>
        <translation>分析失败</translation>
    </message>
    <message>
        <source>, analysis failed</source>
        <translation>，分析失败</translation>
    </message>
    <message>
        <source>Scene&apos;s project is missing</source>
        <translation>场景的工程缺失</translation>
    </message>
    <message>
        <source>, scene&apos;s project is missing</source>
        <translation>，场景的工程缺失</translation>
    </message>
    <message>
        <source>No output node</source>
        <translation>没有输出节点</translation>
    </message>
    <message>
        <source>, no output node</source>
        <translation>，没有输出节点</translation>
    </message>
    <message>
        <source>Frame range is over 9999!</source>
        <translation>帧范围超过 9999！</translation>
    </message>
    <message>
        <source>, Frame range is over 9999!</source>
        <translation>，帧范围超过 9999！</translation>
    </message>
    <message>
        <source>Start frame cannot be bigger than end frame, please revise and submit again</source>
        <translation>起始帧不能大于结束帧，请修改后重新提交</translation>
    </message>
    <message>
        <source>, start frame cannot be bigger than end frame, please revise and submit again</source>
        <translation>，起始帧不能大于结束帧，请修改后重新提交</translation>
    </message>
    <message>
        <source>The progressive pass,time and noise level are not limited in Corona,Please revise and submit again</source>
        <translation>Corona 中未限制渐进通道数、时间和噪点级别，请修改后重新提交</translation>
    </message>
    <message>
        <source>, the progressive pass,time and noise level are not limited in Corona, please revise and submit again</source>
        <translation>，Corona 中未限制渐进通道数、时间和噪点级别，请修改后重新提交</translation>
    </message>
    <message>
        <source>Low Software Version</source>
        <translation>软件版本过低</translation>
    </message>
    <message>
        <source>, low software version</source>
        <translation>，软件版本过低</translation>
    </message>
    <message>
        <source>Analysis result is exception, please check it and try again</source>
        <translation>分析结果异常，请检查后重试</translation>
    </message>
    <message>
        <source>, Analysis result is exception, please check it and try again</source>
        <translation>，分析结果异常，请检查后重试</translation>
    </message>
    <message>
        <source>Don&apos;t select camera</source>
        <translation>未选择摄像机</translation>
    </message>
    <message>
        <source>, Don&apos;t select camera</source>
        <translation>，未选择摄像机</translation>
    </message>
    <message>
        <source>No software</source>
        <translation>没有软件</translation>
    </message>
    <message>
        <source>, No software</source>
        <translation>，没有软件</translation>
    </message>
    <message>
        <source>Missing outputs</source>
        <translation>缺少输出</translation>
    </message>
    <message>
        <source>, missing outputs</source>
        <translation>，缺少输出</translation>
    </message>
    <message>
        <source>None camera</source>
        <translation>没有摄像机</translation>
    </message>
    <message>
        <source>, none camera</source>
        <translation>，没有摄像机</translation>
    </message>
    <message>
        <source>No custom camera</source>
        <translation>没有自定义摄像机</translation>
    </message>
    <message>
        <source>, no custom camera</source>
        <translation>，没有自定义摄像机</translation>
    </message>
    <message>
        <source>No selected camera</source>
        <translation>没有选中的摄像机</translation>
    </message>
    <message>
        <source>, no selected camera</source>
        <translation>，没有选中的摄像机</translation>
    </message>
    <message>
        <source>Error render element</source>
        <translation>渲染元素错误</translation>
    </message>
    <message>
        <source>, error render element</source>
        <translation>，渲染元素错误</translation>
    </message>
    <message>
        <source>Cannot switch layer</source>
        <translation>无法切换层</translation>
    </message>
    <message>
        <source>, cannot switch layer</source>
        <translation>，无法切换层</translation>
    </message>
    <message>
        <source>Exist same name files</source>
        <translation>存在同名文件</translation>
    </message>
    <message>
        <source>, exist same name files</source>
        <translation>，存在同名文件</translation>
    </message>
    <message>
        <source>Region rendering</source>
        <translation>区域渲染</translation>
    </message>
    <message>
        <source>, region rendering</source>
        <translation>，区域渲染</translation>
    </message>
    <message>
        <source>Progressive pass and noise level is not limited in corona</source>
        <translation>Corona 中未限制渐进通道数和噪点级别</translation>
    </message>
    <message>
        <source>, progressive pass and noise level is not limited in corona</source>
        <translation>，Corona 中未限制渐进通道数和噪点级别</translation>
    </message>
    <message>
        <source>Missing files</source>
        <translation>缺少文件</translation>
    </message>
    <message>
        <source>, missing files</source>
        <translation>，缺少文件</translation>
    </message>
    <message>
        <source>Scene layers error</source>
        <translation>场景层错误</translation>
    </message>
    <message>
        <source>, scene layers error</source>
        <translation>，场景层错误</translation>
    </message>
    <message>
        <source>Russian reference File exists</source>
        <translation>存在俄文引用文件</translation>
    </message>
    <message>
        <source>, russian reference File exists</source>
        <translation>，存在俄文引用文件</translation>
    </message>
    <message>
        <source>Please resubmit after delete pgYetiPreRender!</source>
        <translation>请删除 pgYetiPreRender 后重新提交！</translation>
    </message>
    <message>
        <source>, Please resubmit after delete pgYetiPreRender!</source>
        <translation>，请删除 pgYetiPreRender 后重新提交！</translation>
    </message>
    <message>
        <source>analysis timeout</source>
        <translation>分析超时</translation>
    </message>
</context>
<context>
    <name>kiln_scene_table</name>
    <message>
        <source>Are you sure to delete those scene?</source>
        <translation>确定删除这些场景吗？</translation>
    </message>
    <message>
        <source>Are you sure to clear all scenes?</source>
        <translation>确定清空全部场景吗？</translation>
    </message>
    <message>
        <source>start analysis</source>
        <translation>开始分析</translation>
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
        <translation>删除</translation>
    </message>
    <message>
        <source>commit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>优先级</translation>
    </message>
    <message>
        <source>path</source>
        <translation>路径</translation>
    </message>
</context>
<context>
    <name>kiln_sceneanalysis</name>
    <message>
        <source>The original project of the job does not exist, Current project is %1 , cannot submit %2 scene, please reset current project and reduplicate again!</source>
        <translation>作业的原项目不存在，当前项目为 %1，无法提交 %2 场景，请重新设置当前项目后再次复制！</translation>
    </message>
    <message>
        <source>scene name cannot contain quotes.</source>
        <translation>场景名称不能包含引号。</translation>
    </message>
    <message>
        <source>Plugin request not json!</source>
        <translation>插件请求不是 JSON！</translation>
    </message>
    <message>
        <source>Plugin request scene file %1 not exist!</source>
        <translation>插件请求的场景文件 %1 不存在！</translation>
    </message>
    <message>
        <source>Plugin request ret file %1 not exist!</source>
        <translation>插件请求的结果文件 %1 不存在！</translation>
    </message>
    <message>
        <source>The job cannot be duplicated: %1</source>
        <translation>无法复制该作业：%1</translation>
    </message>
    <message>
        <source>The job of scene %1 was not submitted. To submit it again, choose re-submit on its row of the upload page.</source>
        <translation>场景 %1 的作业未能提交。如需重新提交，请在上传页面该作业所在行选择“重新提交”。</translation>
    </message>
    <message>
        <source>A job was not submitted. To submit it again, choose re-submit on its row of the upload page.</source>
        <translation>有作业未能提交。如需重新提交，请在上传页面该作业所在行选择“重新提交”。</translation>
    </message>
</context>
<context>
    <name>kiln_scenebase</name>
    <message>
        <source>There has no project, please create the right project first!</source>
        <translation>还没有项目，请先创建相应的项目！</translation>
    </message>
    <message>
        <source>Current project configuration is not correct!</source>
        <translation>当前项目配置不正确！</translation>
    </message>
    <message>
        <source>Current project is %1 , cannot submit %2 scene!</source>
        <translation>当前项目为 %1，无法提交 %2 场景！</translation>
    </message>
    <message>
        <source>scene name cannot contain &quot;.&quot; or &quot; &quot; at the end.</source>
        <translation>场景名称不能以“.”或“ ”结尾。</translation>
    </message>
    <message>
        <source>scene name cannot contain Russian.</source>
        <translation>场景名称不能包含俄文。</translation>
    </message>
    <message>
        <source>scene name cannot contain quotes.</source>
        <translation>场景名称不能包含引号。</translation>
    </message>
    <message>
        <source>scene type exception</source>
        <translation>场景类型异常</translation>
    </message>
    <message>
        <source>script exception</source>
        <translation>脚本异常</translation>
    </message>
    <message>
        <source>opening</source>
        <translation>打开中</translation>
    </message>
    <message>
        <source>parsing ret file</source>
        <translation>解析结果文件中</translation>
    </message>
</context>
<context>
    <name>kiln_sceneitem_widget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>param set</source>
        <translation>参数设置</translation>
    </message>
</context>
<context>
    <name>kiln_service_wait</name>
    <message>
        <source>Connection lost</source>
        <translation>连接已断开</translation>
    </message>
    <message>
        <source>The render farm service cannot be reached. The client tries again every %1 seconds and goes on as soon as the service answers.</source>
        <translation>无法连接渲染农场服务。客户端每 %1 秒重试一次，服务一旦响应即继续。</translation>
    </message>
    <message>
        <source>Retry now</source>
        <translation>立即重试</translation>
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
        <translation>选择列</translation>
    </message>
    <message>
        <source>select column</source>
        <translation>选择列</translation>
    </message>
    <message>
        <source>Select the column you want to display, and drag and drop to adjust the column display order.</source>
        <translation>选择要显示的列，拖放可调整列的显示顺序。</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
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
        <translation>立即测试</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>failed!</source>
        <translation>失败！</translation>
    </message>
</context>
<context>
    <name>kiln_speedtestClass</name>
    <message>
        <source>Skyvane Speed Test</source>
        <translation>Skyvane 测速</translation>
    </message>
    <message>
        <source>SpeedTest</source>
        <translation>测速</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Platform :</source>
        <translation>平台：</translation>
    </message>
    <message>
        <source>Circuit :</source>
        <translation>线路：</translation>
    </message>
    <message>
        <source>Current platform :</source>
        <translation>当前平台：</translation>
    </message>
    <message>
        <source>Current circuit :</source>
        <translation>当前线路：</translation>
    </message>
    <message>
        <source>Current speed :</source>
        <translation>当前速度：</translation>
    </message>
    <message>
        <source>download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Test now</source>
        <translation>立即测试</translation>
    </message>
</context>
<context>
    <name>kiln_transferworker</name>
    <message>
        <source>The file %1, which keeps the analysis results still to be uploaded, was damaged. %2 of them are uploaded; the others are lost to the background transfer. The damaged file is kept as %3.</source>
        <translation>记录待上传分析结果的文件 %1 已损坏。其中 %2 个会继续上传；其余的后台传输已无法上传。损坏的文件已保留为 %3。</translation>
    </message>
    <message>
        <source>background transfer</source>
        <translation>后台传输</translation>
    </message>
</context>
<context>
    <name>kiln_tray</name>
    <message>
        <source>show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Balance Insufficient</source>
        <translation>余额不足</translation>
    </message>
    <message>
        <source>Please check your balance!</source>
        <translation>请查看您的余额！</translation>
    </message>
    <message>
        <source>Your balance in your Orvo account is less than</source>
        <translation>您的 Orvo 账户余额已低于</translation>
    </message>
    <message>
        <source>. Please recharge in time in order not to affect your rendering!</source>
        <translation>，请及时充值，以免影响渲染！</translation>
    </message>
    <message>
        <source>Your Orvo account is out of charge. The running frames will continue, but you still do not download the output images unless you recharge your account. The waiting frames will stop antomactically and can be started when you recharge and click &quot;Start&quot;</source>
        <translation>您的 Orvo 账户余额已用完。正在渲染的帧会继续，但充值之前无法下载输出图片。等待中的帧会自动停止，充值后点击“开始”即可继续。</translation>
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
        <translation>核时，剩余</translation>
    </message>
    <message>
        <source>core-hours remaining. There are in all</source>
        <translation>核时。账户中共剩余</translation>
    </message>
    <message>
        <source>in your account!</source>
        <translation>核时！</translation>
    </message>
    <message>
        <source>Combo Used</source>
        <translation>套餐使用情况</translation>
    </message>
    <message>
        <source>Check balance</source>
        <translation>查看余额</translation>
    </message>
    <message>
        <source>Please check your balance some times!</source>
        <translation>请不时查看您的余额！</translation>
    </message>
</context>
<context>
    <name>kiln_ui</name>
    <message>
        <source>Only completed frames will be downloaded</source>
        <translation>仅下载已完成的帧</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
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
        <translation>删除</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新开始</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Job info</source>
        <translation>作业信息</translation>
    </message>
    <message>
        <source>Auto-download</source>
        <translation>自动下载</translation>
    </message>
    <message>
        <source>Repair Frame</source>
        <translation>补帧</translation>
    </message>
    <message>
        <source>Set Priority</source>
        <translation>设置优先级</translation>
    </message>
    <message>
        <source>Accelerate</source>
        <translation>加速</translation>
    </message>
    <message>
        <source>Parent Jobs</source>
        <translation>父作业</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>复制作业</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation>重置失败帧</translation>
    </message>
    <message>
        <source>Frame Output</source>
        <translation>帧输出</translation>
    </message>
    <message>
        <source>Task Log</source>
        <translation>任务日志</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Error Info</source>
        <translation>错误信息</translation>
    </message>
    <message>
        <source>The error code %1 doesn&apos;t exist.
 If you want to know more information, please contact the administrator.</source>
        <translation>错误代码 %1 不存在。
 如需了解更多信息，请联系管理员。</translation>
    </message>
    <message>
        <source>Are you sure to restart the whole job?</source>
        <translation>确定重新开始整个作业吗？</translation>
    </message>
    <message>
        <source>Filters:</source>
        <translation>筛选：</translation>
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
        <translation>已删除</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>待处理</translation>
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
        <translation>搜索</translation>
    </message>
    <message>
        <source>&lt;&lt; close</source>
        <translation>&lt;&lt; 关闭</translation>
    </message>
    <message>
        <source>frame</source>
        <translation>帧</translation>
    </message>
    <message>
        <source>job info</source>
        <translation>作业信息</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
</context>
<context>
    <name>kiln_update</name>
    <message>
        <source>file download failed, please try again! error code: %1</source>
        <translation>文件下载失败，请重试！错误代码：%1</translation>
    </message>
    <message>
        <source>file download failed, please try again! error code:%1</source>
        <translation>文件下载失败，请重试！错误代码：%1</translation>
    </message>
</context>
<context>
    <name>kiln_updateWidget</name>
    <message>
        <source>kiln_updater</source>
        <translation>升级程序</translation>
    </message>
    <message>
        <source>new version detected</source>
        <translation>检测到新版本</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>The installer could not be started, please try again! error code: %1</source>
        <translation>无法启动安装程序，请重试！错误代码：%1</translation>
    </message>
</context>
<context>
    <name>kiln_userdata_guard</name>
    <message>
        <source>Your data in %1 is in use by the client in another session. Close the client there, then start it here again.</source>
        <translation>您在 %1 中的数据正被另一个会话中的客户端使用。请先关闭那里的客户端，再在这里重新启动。</translation>
    </message>
    <message>
        <source>Skyvane Render Farm</source>
        <translation>Skyvane Render Farm</translation>
    </message>
    <message>
        <source>The lock file of your data, %1, cannot be used: %2. The client does not start without it, so that no two sessions use your data at once.</source>
        <translation>您的数据的锁文件 %1 无法使用：%2。没有它客户端不会启动，以免两个会话同时使用您的数据。</translation>
    </message>
</context>
<context>
    <name>kiln_vray_set</name>
    <message>
        <source>Single frame</source>
        <translation>单帧</translation>
    </message>
    <message>
        <source>Multi frame</source>
        <translation>多帧</translation>
    </message>
    <message>
        <source>From File</source>
        <translation>从文件</translation>
    </message>
    <message>
        <source>Add to current map</source>
        <translation>添加到当前贴图</translation>
    </message>
    <message>
        <source>Incremental add to current map</source>
        <translation>增量添加到当前贴图</translation>
    </message>
    <message>
        <source>Animation(prepass)</source>
        <translation>动画（预处理）</translation>
    </message>
    <message>
        <source>Animation(rendering)</source>
        <translation>动画（渲染）</translation>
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
        <translation>信息</translation>
    </message>
    <message>
        <source>V-Ray Settings</source>
        <translation>V-Ray 设置</translation>
    </message>
    <message>
        <source>Irradiance map</source>
        <translation>发光贴图</translation>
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
        <translation>步长：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>kiln_warning_info</name>
    <message>
        <source>terrible infos</source>
        <translation>严重问题</translation>
    </message>
    <message>
        <source>missing files</source>
        <translation>缺少文件</translation>
    </message>
    <message>
        <source>error layers</source>
        <translation>错误的层</translation>
    </message>
    <message>
        <source>duplicate files</source>
        <translation>重复文件</translation>
    </message>
    <message>
        <source>The scene is analyzed using low-level rendering software. Please ignore this message if you confirm to use this version for analysis.</source>
        <translation>该场景使用较低版本的渲染软件分析。如确认使用此版本分析，请忽略此消息。</translation>
    </message>
    <message>
        <source>&quot;Separate render channels&quot; must be checked and the ouput image format must be selected in order to save image automatically when VFB is used in the scene file.</source>
        <translation>场景文件使用 VFB 时，必须勾选“Separate render channels”并选择输出图片格式，才能自动保存图片。</translation>
    </message>
    <message>
        <source>The camera viewport was not selected when your scene file was saved. Please select the used camera through clicking parameter setting. Please ignore this message if you do not need camera!</source>
        <translation>保存场景文件时未选择摄像机视口。请点击参数设置选择所用的摄像机。如不需要摄像机，请忽略此消息！</translation>
    </message>
    <message>
        <source>Block rendering is not recommended in corona. Please limit progressive pass (Pass Limit) and noise level (Noise Level) if you still want to use block rendering. Please ignore this message if you do not choose block rendering.</source>
        <translation>Corona 不建议使用分块渲染。如仍要分块渲染，请限制渐进通道数（Pass Limit）和噪点级别（Noise Level）。如未选择分块渲染，请忽略此消息。</translation>
    </message>
    <message>
        <source>There is russian reference file in the scene.</source>
        <translation>场景中存在俄文引用文件。</translation>
    </message>
    <message>
        <source>Region rendering is used in your scene file. Please ignore this message if you confirm to use block rendering.</source>
        <translation>您的场景文件使用了区域渲染。如确认使用分块渲染，请忽略此消息。</translation>
    </message>
    <message>
        <source>checking duplicate file...</source>
        <translation>正在检查重复文件……</translation>
    </message>
    <message>
        <source>copy path</source>
        <translation>复制路径</translation>
    </message>
    <message>
        <source>kiln_warning_info</source>
        <translation>警告信息</translation>
    </message>
    <message>
        <source>analysis warning</source>
        <translation>分析警告</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Warm prompt: please pay attention to the following warning, ignoring the warning may lead to errors in rendering, please confirm your operation.</source>
        <translation>温馨提示：请注意以下警告，忽略警告可能导致渲染出错，请确认您的操作。</translation>
    </message>
    <message>
        <source>Missing files, you can copy the above connection to find and add the appropriate file to the directory.</source>
        <translation>缺少文件，您可以复制上面的路径，找到相应的文件并添加到该目录中。</translation>
    </message>
    <message>
        <source>Then click &quot;</source>
        <translation>然后点击“</translation>
    </message>
    <message>
        <source>re check</source>
        <translation>重新检查</translation>
    </message>
    <message>
        <source>&quot; to complete the submission.</source>
        <translation>”完成提交。</translation>
    </message>
    <message>
        <source>Above is the wrong layer of scene, please modify the scene to ensure that the correct rendering.</source>
        <translation>以上是场景中出错的层，请修改场景以确保正确渲染。</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>amber field is crashed!</source>
        <translation>程序已崩溃！</translation>
    </message>
    <message>
        <source>app crash</source>
        <translation>程序崩溃</translation>
    </message>
    <message>
        <source>no more memory!</source>
        <translation>内存不足！</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged or empty; install the client again.</source>
        <translation>设置文件 %1 已损坏或为空，请重新安装客户端。</translation>
    </message>
    <message>
        <source>app start</source>
        <translation>程序启动</translation>
    </message>
</context>
<context>
    <name>wgtConfiguration</name>
    <message>
        <source>Form</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>常规设置</translation>
    </message>
    <message>
        <source>Version Settings</source>
        <translation>版本设置</translation>
    </message>
    <message>
        <source>Transfer Settings</source>
        <translation>传输设置</translation>
    </message>
    <message>
        <source>Persion Settings</source>
        <translation>个人设置</translation>
    </message>
    <message>
        <source>Project Settings</source>
        <translation>项目设置</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>show project select dialog, when drag scene into client</source>
        <translation>拖入场景时显示项目选择对话框</translation>
    </message>
    <message>
        <source>auto download</source>
        <translation>自动下载</translation>
    </message>
    <message>
        <source>compress download</source>
        <translation>压缩下载</translation>
    </message>
    <message>
        <source>houdini calculate</source>
        <translation>Houdini 解算</translation>
    </message>
    <message>
        <source>set argument</source>
        <translation>设置参数</translation>
    </message>
    <message>
        <source>compress scene</source>
        <translation>压缩场景</translation>
    </message>
    <message>
        <source>upload scene only</source>
        <translation>仅上传场景</translation>
    </message>
    <message>
        <source>prereander</source>
        <translation>预渲染</translation>
    </message>
    <message>
        <source>The pre rendered frame priority rendering</source>
        <translation>预渲染帧优先渲染</translation>
    </message>
    <message>
        <source>reanalysis</source>
        <translation>重新分析</translation>
    </message>
    <message>
        <source>Merge layers</source>
        <translation>合并层</translation>
    </message>
    <message>
        <source>if you set arguments for scene, it will not use default camera</source>
        <translation>为场景设置参数后，将不使用默认摄像机</translation>
    </message>
    <message>
        <source>Clarisse Merge layers</source>
        <translation>Clarisse 合并层</translation>
    </message>
    <message>
        <source>scene file version missing warning</source>
        <translation>场景文件版本缺失警告</translation>
    </message>
    <message>
        <source>stop commit when anaysis faild</source>
        <translation>分析失败时停止提交</translation>
    </message>
    <message>
        <source>3ds Max package mode</source>
        <translation>3ds Max 打包方式</translation>
    </message>
    <message>
        <source>Project mode</source>
        <translation>项目模式</translation>
    </message>
    <message>
        <source>Archive mode</source>
        <translation>归档模式</translation>
    </message>
    <message>
        <source>Append download path</source>
        <translation>追加下载路径</translation>
    </message>
    <message>
        <source>Auto fail when analysis timeout</source>
        <translation>分析超时自动失败</translation>
    </message>
    <message>
        <source>time </source>
        <translation>时间 </translation>
    </message>
    <message>
        <source>*Set between 30 and 300 </source>
        <translation>*设置范围 30 ~ 300 </translation>
    </message>
    <message>
        <source>render timeout</source>
        <translation>渲染超时</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>*Set between 1 and 9000</source>
        <translation>*设置范围 1 ~ 9000</translation>
    </message>
    <message>
        <source>warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>stop task</source>
        <translation>停止任务</translation>
    </message>
    <message>
        <source>Remind me when my balance is less than</source>
        <translation>余额低于以下金额时提醒我</translation>
    </message>
    <message>
        <source>yuan </source>
        <translation>元 </translation>
    </message>
    <message>
        <source>Enable clipboard submit</source>
        <translation>启用剪贴板提交</translation>
    </message>
    <message>
        <source>default download path</source>
        <translation>默认下载路径</translation>
    </message>
    <message>
        <source>analysis cache path</source>
        <translation>分析缓存路径</translation>
    </message>
    <message>
        <source>node</source>
        <translation>节点</translation>
    </message>
    <message>
        <source>plugin install</source>
        <translation>安装插件</translation>
    </message>
    <message>
        <source>Transfer methods available: FTP and TARN. TARN is a transfer solution of our own design; by a large number of test results, it can raise the speed 3 to 5 times in some Internet environments.</source>
        <translation>可用的传输方式：FTP 和 TARN。TARN 是我们自主设计的传输方案，大量测试结果表明，在部分网络环境下可将速度提升 3 到 5 倍。</translation>
    </message>
    <message>
        <source>Transfer Type：</source>
        <translation>传输方式：</translation>
    </message>
    <message>
        <source>TransferLine:</source>
        <translation>传输线路：</translation>
    </message>
    <message>
        <source>Upload Settings</source>
        <translation>上传设置</translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation>下载设置</translation>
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
        <translation>目标速度</translation>
    </message>
    <message>
        <source>Mbps</source>
        <translation>Mbps</translation>
    </message>
    <message>
        <source>Maximum target </source>
        <translation>最大目标</translation>
    </message>
    <message>
        <source>Maximum target speed</source>
        <translation>最大目标速度</translation>
    </message>
    <message>
        <source>Maximum target speed: 5120 KB/s</source>
        <translation>最大目标速度：5120 KB/s</translation>
    </message>
    <message>
        <source>If you need to modify the parameter to Constant Speed Mode,please contact our technical support. Modify without permission may slow down the speed.</source>
        <translation>如需将参数改为恒速模式，请联系我们的技术支持。擅自修改可能会降低速度。</translation>
    </message>
    <message>
        <source>cencal the foler named &quot;Job_Sence name&quot;when download</source>
        <translation>下载时不创建名为“作业号_场景名”的文件夹</translation>
    </message>
    <message>
        <source>*no have Sence Level Folder</source>
        <translation>*没有场景级文件夹</translation>
    </message>
    <message>
        <source>Render Sence Monitor Path</source>
        <translation>渲染场景监控路径</translation>
    </message>
    <message>
        <source>Add Monitor path</source>
        <translation>添加监控路径</translation>
    </message>
    <message>
        <source>Camera List</source>
        <translation>摄像机列表</translation>
    </message>
    <message>
        <source>Add Camera</source>
        <translation>添加摄像机</translation>
    </message>
    <message>
        <source>item list</source>
        <translation>项目列表</translation>
    </message>
    <message>
        <source>add item</source>
        <translation>添加项目</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation>选择文件夹</translation>
    </message>
</context>
<context>
    <name>wgtLoading</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>加载中</translation>
    </message>
</context>
<context>
    <name>wgtPageBar</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>jump to</source>
        <translation>跳转到</translation>
    </message>
    <message>
        <source>go</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>末页</translation>
    </message>
</context>
<context>
    <name>wgtProject</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>cur-project : </source>
        <translation>当前项目：</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>新建项目</translation>
    </message>
    <message>
        <source>Choose the project</source>
        <translation>选择项目</translation>
    </message>
</context>
<context>
    <name>wgtSceneAnalysis</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>restart</source>
        <translation>重新开始</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>commit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>优先级</translation>
    </message>
    <message>
        <source>search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
</context>
<context>
    <name>wgtSelectProj</name>
    <message>
        <source>Form</source>
        <translation>选择项目</translation>
    </message>
    <message>
        <source>Select Project</source>
        <translation>选择项目</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Current Project:</source>
        <translation>当前项目：</translation>
    </message>
    <message>
        <source>Please select:</source>
        <translation>请选择：</translation>
    </message>
    <message>
        <source>SoftVersion:</source>
        <translation>软件版本：</translation>
    </message>
    <message>
        <source>Project NodePool:</source>
        <translation>项目节点池：</translation>
    </message>
    <message>
        <source>Don&apos;t prompt me again.</source>
        <translation>不再提示。</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>widget_login</name>
    <message>
        <source>kiln_amfclient_login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>input password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Remember Me</source>
        <translation>记住密码</translation>
    </message>
    <message>
        <source>Auto Login</source>
        <translation>自动登录</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Register now</source>
        <translation>立即注册</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>忘记密码</translation>
    </message>
</context>
<context>
    <name>wizard</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>skip</source>
        <translation>跳过</translation>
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
