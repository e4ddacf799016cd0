<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Form</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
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
        <translation>确定</translation>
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
        <translation type="unfinished">注销</translation>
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
        <translation>清空下载列表</translation>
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
        <translation>跳转到</translation>
    </message>
    <message>
        <source>go</source>
        <translation>确定</translation>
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
        <translation type="unfinished">Form</translation>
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
