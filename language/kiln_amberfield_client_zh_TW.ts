<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Form</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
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
</context>
<context>
    <name>MsgDlg</name>
    <message>
        <source>Infomation</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new_2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>textex1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>textex2</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScrollText</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <source>UpdateWidget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Version:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>headerView</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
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
        <translation type="unfinished">登出</translation>
    </message>
    <message>
        <source>quit</source>
        <translation type="unfinished">退出</translation>
    </message>
    <message>
        <source>Getting plugins...</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>renderer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>graphics</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_create_project</name>
    <message>
        <source>The project name should not contain &quot;.&quot; at the end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No node pool available for current platform!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>select render output dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>select project dir</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_frame_tabwidget</name>
    <message>
        <source>analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>render</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>download</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_houdini_proj</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>graphics</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_http_proxy</name>
    <message>
        <source>The service refused the project (code %1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_launch</name>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright Skyvane Render Farm. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current version is the latest version!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Notes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_max_proj</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>design sketch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>split render</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job can be speeded-up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>graphics</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_maya_proj</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>graphics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Loading Plugins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto loading plugins during analyzing scene</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_newproject</name>
    <message>
        <source>new project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>please enter project name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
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
    <name>kiln_proj</name>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>project name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>soft version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>subtask frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>project dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>project download dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>project node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>apply</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
    <name>main</name>
    <message>
        <source>amber field is crashed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>app crash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no more memory!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wgtLoading</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wgtPageBar</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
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
</context>
<context>
    <name>wgtProject</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>cur-project : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Project</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished">Form</translation>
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
