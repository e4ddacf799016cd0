<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Form</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>contact :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>version :</source>
        <translation>Version:</translation>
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
        <translation>Balance</translation>
    </message>
    <message>
        <source>Recharge</source>
        <translation>Recharge</translation>
    </message>
    <message>
        <source>Orvo Pan</source>
        <translation>Orvo Pan</translation>
    </message>
</context>
<context>
    <name>MsgDlg</name>
    <message>
        <source>Infomation</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>text</source>
        <translation>text</translation>
    </message>
    <message>
        <source>new_2</source>
        <translation>new_2</translation>
    </message>
    <message>
        <source>new</source>
        <translation>new</translation>
    </message>
    <message>
        <source>textex1</source>
        <translation>textex1</translation>
    </message>
    <message>
        <source>textex2</source>
        <translation>textex2</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>About us</source>
        <translation>About us</translation>
    </message>
    <message>
        <source>Skyvane Render Farm client
Version: V%1
</source>
        <translation>Skyvane Render Farm client
Version: V%1
</translation>
    </message>
    <message>
        <source>Copyright (C) Skyvane Render Farm. All rights reserved.</source>
        <translation>Copyright (C) Skyvane Render Farm. All rights reserved.</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;</translation>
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
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>kiln_ad</name>
    <message>
        <source>kiln_ad</source>
        <translation>kiln_ad</translation>
    </message>
</context>
<context>
    <name>kiln_amfclient_frame</name>
    <message>
        <source>dark</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>language(&amp;L)</source>
        <translation>Language(&amp;L)</translation>
    </message>
    <message>
        <source>skin(&amp;S)</source>
        <translation>Skin(&amp;S)</translation>
    </message>
    <message>
        <source>help(&amp;H)</source>
        <translation>Help(&amp;H)</translation>
    </message>
    <message>
        <source>updates(&amp;U)</source>
        <translation>Updates(&amp;U)</translation>
    </message>
    <message>
        <source>update client</source>
        <translation>Update client</translation>
    </message>
    <message>
        <source>update plugins</source>
        <translation>Update plug-ins</translation>
    </message>
    <message>
        <source>update notes</source>
        <translation>Update notes</translation>
    </message>
    <message>
        <source>about</source>
        <translation>About</translation>
    </message>
    <message>
        <source>logout</source>
        <translation type="unfinished">Log out</translation>
    </message>
    <message>
        <source>quit</source>
        <translation type="unfinished">Quit</translation>
    </message>
    <message>
        <source>Getting plugins...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>personal center</source>
        <translation>Personal center</translation>
    </message>
    <message>
        <source>render list</source>
        <translation>Render list</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>are you sure to quit?</source>
        <translation>Are you sure you want to quit?</translation>
    </message>
    <message>
        <source>are you sure to log out?</source>
        <translation>Are you sure you want to log out?</translation>
    </message>
    <message>
        <source>Lost connection with server, please restart the Render farm client!</source>
        <translation>Lost connection with the server, please restart the render farm client!</translation>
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
        <translation>Incorrect username or password</translation>
    </message>
    <message>
        <source>Logon ip is rejected by the server</source>
        <translation>Logon ip is rejected by the server</translation>
    </message>
    <message>
        <source>Failed to login</source>
        <translation>Failed to login</translation>
    </message>
    <message>
        <source>Root path is empty</source>
        <translation>Root path is empty</translation>
    </message>
    <message>
        <source>User id is empty</source>
        <translation>User id is empty</translation>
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
        <translation>Clear analysis list</translation>
    </message>
    <message>
        <source>downloadlist clear</source>
        <translation>Clear download list</translation>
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
        <translation>project name</translation>
    </message>
    <message>
        <source>job name</source>
        <translation>job name</translation>
    </message>
    <message>
        <source>progress</source>
        <translation>progress</translation>
    </message>
    <message>
        <source>upload status</source>
        <translation>upload status</translation>
    </message>
    <message>
        <source>time</source>
        <translation>time</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>operator</translation>
    </message>
    <message>
        <source>all</source>
        <translation>all</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>running</source>
        <translation>running</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>pause</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>finish</source>
        <translation>finish</translation>
    </message>
    <message>
        <source>name</source>
        <translation>name</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>speed</translation>
    </message>
    <message>
        <source>reason</source>
        <translation>reason</translation>
    </message>
    <message>
        <source>size</source>
        <translation>size</translation>
    </message>
    <message>
        <source>status</source>
        <translation>status</translation>
    </message>
    <message>
        <source>scene name</source>
        <translation>scene name</translation>
    </message>
    <message>
        <source>annlysis state</source>
        <translation>analysis state</translation>
    </message>
    <message>
        <source>start time</source>
        <translation>start time</translation>
    </message>
    <message>
        <source>analysis result</source>
        <translation>analysis result</translation>
    </message>
</context>
<context>
    <name>kiln_tray</name>
    <message>
        <source>show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Balance Insufficient</source>
        <translation>Balance Insufficient</translation>
    </message>
    <message>
        <source>Please check your balance!</source>
        <translation>Please check your balance!</translation>
    </message>
    <message>
        <source>Your balance in your Orvo account is less than</source>
        <translation>Your balance in your Orvo account is less than</translation>
    </message>
    <message>
        <source>. Please recharge in time in order not to affect your rendering!</source>
        <translation>. Please recharge in time in order not to affect your rendering!</translation>
    </message>
    <message>
        <source>Your Orvo account is out of charge. The running frames will continue, but you still do not download the output images unless you recharge your account. The waiting frames will stop antomactically and can be started when you recharge and click &quot;Start&quot;</source>
        <translation>Your Orvo account is out of charge. The running frames will continue, but you still do not download the output images unless you recharge your account. The waiting frames will stop antomactically and can be started when you recharge and click &quot;Start&quot;</translation>
    </message>
    <message>
        <source>your combo</source>
        <translation>your combo</translation>
    </message>
    <message>
        <source>has been used by</source>
        <translation>has been used by</translation>
    </message>
    <message>
        <source>core-hours and</source>
        <translation>core-hours and</translation>
    </message>
    <message>
        <source>core-hours remaining. There are in all</source>
        <translation>core-hours remaining. There are in all</translation>
    </message>
    <message>
        <source>in your account!</source>
        <translation>in your account!</translation>
    </message>
    <message>
        <source>Combo Used</source>
        <translation>Combo Used</translation>
    </message>
    <message>
        <source>Check balance</source>
        <translation>Check balance</translation>
    </message>
    <message>
        <source>Please check your balance some times!</source>
        <translation>Please check your balance some times!</translation>
    </message>
</context>
<context>
    <name>kiln_update</name>
    <message>
        <source>file download failed, please try again! error code: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file download failed, please try again! error code:%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_updateWidget</name>
    <message>
        <source>kiln_updater</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new version detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The installer could not be started, please try again! error code: %1</source>
        <translation type="unfinished"></translation>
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
        <translation>Form</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>jump to</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>go</source>
        <translation>Go</translation>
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
        <translation>kiln_amfclient_login</translation>
    </message>
    <message>
        <source>input password</source>
        <translation>input password</translation>
    </message>
    <message>
        <source>Remember Me</source>
        <translation>Remember Me</translation>
    </message>
    <message>
        <source>Auto Login</source>
        <translation>Auto Login</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Register now</source>
        <translation>Register now</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>Forgot password</translation>
    </message>
</context>
<context>
    <name>wizard</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>previous</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>done</source>
        <translation>Done</translation>
    </message>
</context>
</TS>
