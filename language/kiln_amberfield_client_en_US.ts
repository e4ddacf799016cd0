<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Class</name>
    <message>
        <source>Class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    摄像机：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <name>KILNButtons</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
</context>
<context>
    <name>KILNDownloadWidget</name>
    <message>
        <source>KNDownloadWidget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pause download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>re-download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>priority download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>clear</source>
        <translation type="unfinished">Clear</translation>
    </message>
    <message>
        <source>jump to</source>
        <translation type="unfinished">Go to</translation>
    </message>
    <message>
        <source>go</source>
        <translation type="unfinished">Go</translation>
    </message>
    <message>
        <source>download list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>download failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>download finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name</source>
        <translation type="unfinished">name</translation>
    </message>
    <message>
        <source>download progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time</source>
        <translation type="unfinished">time</translation>
    </message>
    <message>
        <source>download status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>size</source>
        <translation type="unfinished">size</translation>
    </message>
    <message>
        <source>are you restart selected download task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>are you delete this download task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>are you delete selected download task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>are you delete all download task?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all</source>
        <translation type="unfinished">all</translation>
    </message>
    <message>
        <source>download details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scene is already in the download list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scenes are already in the download list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed to get the download file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>project name</source>
        <translation type="unfinished">project name</translation>
    </message>
    <message>
        <source>task id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scene name</source>
        <translation type="unfinished">scene name</translation>
    </message>
    <message>
        <source>layer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed/remain/finished/skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start time</source>
        <translation type="unfinished">start time</translation>
    </message>
    <message>
        <source>end time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>operator</source>
        <translation type="unfinished">operator</translation>
    </message>
</context>
<context>
    <name>KILNHeaderItem</name>
    <message>
        <source>KILNHeaderItem</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KILNItemWidget</name>
    <message>
        <source>auto download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>priority download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>re-download</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KILNProgress</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
</context>
<context>
    <name>KILNRedownload</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>re-download</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KILNTableHeader</name>
    <message>
        <source>KILNTableHeader</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KILNText</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
</context>
<context>
    <name>KILN_GraphicsView</name>
    <message>
        <source>Holding control key and using wheel to zoom in or out.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KILN_RealTime_Preview</name>
    <message>
        <source>refresh interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>program initialization...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>screenshot failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>render complete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown exception!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KILN_SplitRender_Preview</name>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>get images fail, please try again later!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KNFileTable</name>
    <message>
        <source>Re-Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KNUploadBase</name>
    <message>
        <source>waiting</source>
        <translation type="unfinished">waiting</translation>
    </message>
    <message>
        <source>running</source>
        <translation type="unfinished">running</translation>
    </message>
    <message>
        <source>wait for retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pause</source>
        <translation type="unfinished">pause</translation>
    </message>
    <message>
        <source>failed</source>
        <translation type="unfinished">failed</translation>
    </message>
    <message>
        <source>finish</source>
        <translation type="unfinished">finish</translation>
    </message>
    <message>
        <source>wait for check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KNUploadWidget</name>
    <message>
        <source>KNUploadWidget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pause</source>
        <translation type="unfinished">pause</translation>
    </message>
    <message>
        <source>restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stop upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>re-upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>re-submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to start the job(s)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to stop the job(s)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to restart the job(s)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to delete the job(s)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to set the job(s) priority?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking files, please wait!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit fail</source>
        <translation type="unfinished"></translation>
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
    <name>QFtp</name>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid character in a command argument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer mode set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to host failed:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login failed:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listing directory failed:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changing directory failed:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading file failed:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading file failed:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating directory failed:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection refused to host %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection timed out to host %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected to host %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active mode is not possible on this connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection refused for data connection</source>
        <translation type="unfinished"></translation>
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
    <message>
        <source>Set Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum target speed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update plugin for %1 falied! 
Please close %1 application and try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>downloading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting</source>
        <translation type="unfinished">waiting</translation>
    </message>
    <message>
        <source>paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed</source>
        <translation type="unfinished">failed</translation>
    </message>
    <message>
        <source>compressing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting render</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connecting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For example: 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame parameters, the format is as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    Fill 1 means rendering the first frame;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    Frame range cannot be more than 4 digits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For example: 1,2-10x1,21-30x2,31-40x1a2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom the frame parameters, separated by an English comma, the format is as follows:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    1,2-10x1,21-30x2,31-40x1a2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    &quot;1&quot; means rendering the first frame;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    &quot;2 - 10x1&quot; means rendering each frame from the second to the tenth;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    &quot;21 - 30x2&quot; means rendering every other frame from the twenty-first to the thirtieth;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    &quot;31 - 40x1a2&quot; means rendering each frame from the thirty-first to the fortieth,each subtask render 2 frames;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    Frame range cannot be more than 4 digits, submit frame should not exceed 1000 frame at a time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all</source>
        <translation type="unfinished">all</translation>
    </message>
    <message>
        <source>wait analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>analysing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>analysis finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>analysis failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>analysis timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>analysis paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>analysis warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wait compress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload list (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload failed (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload finish (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output filename is empty or contains special characters(\/&lt;&gt;:*?&quot;|)!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No selected camera!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera[%1]&apos;s frame-step invalid!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The custom frame sequence is illegal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>invalid frame step!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layer[%1]&apos;s frame-step invalid!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No renderable layers!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node[%1]&apos;s frame-step invalid!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No renderable node!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more infomation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rerty</source>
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
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>kilnCameraSizeSetting</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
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
    <name>kiln_camera_dialog</name>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Camera</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_configuration_widget</name>
    <message>
        <source>get curent settings info faild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Persion Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto download when frame is complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge layers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clarisse Merge layers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compress Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the jobs completed after this option being choosed will be downloaded automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Pre-Render</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre-render 3 frames for checking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pre rendered frame priority rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High priority for pre-rendering frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto download Houdini calculate work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Argument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set parameters when analysis is complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload Scene File Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload the scene file only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compress Scene</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compress scene file before transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Faild After Analysis Timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Render Timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Commit When Analysis Faild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert and wait for confirmation when an error occurs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable clipboard submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable clipboard submitting when the drag and drop submitting failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*Set 1  ~ 300 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*Set  1 ~ 9000 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ReAnalysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis of the scene re analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default download path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Append download path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> SpeedTest </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TransferLine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel To Create The Folder Named &apos;JobNumber_SenceName&apos; When Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   *There is no scene-level folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Render Sence Monitor Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>click the blank area if system failed to locate the path automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you need to modify the parameter to Constant Speed Mode, please contact our technical support. Modify without permission may slow down the speed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer methods available: FTP, TARN and ASPERA. TARN is our own transfer method and is several times faster on many networks; ASPERA is open only to members of the higher service levels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NodePool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installation Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugin Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugins are installing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugins installed/updated list: 
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No plugins has been installed/updated!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install finish!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>are you sure to delete the project named :%1 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have not opened ASPERA, click &quot;Ok&quot; to apply online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SpeedTest start faild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose software installation path</source>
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
    <name>kiln_data</name>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_download_path</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>append download path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the path you want to append, and drag and drop adjust to the path order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customize:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ok</source>
        <translation type="unfinished">OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation type="unfinished">Cancel</translation>
    </message>
</context>
<context>
    <name>kiln_downloadpath</name>
    <message>
        <source>Append download path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_fill_frame</name>
    <message>
        <source>fill frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>job name</source>
        <translation type="unfinished">job name</translation>
    </message>
    <message>
        <source>custom frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>blocks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>frame list is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>syntax error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>maximum frame number is 1000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start frame should not be more than end frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>job name is empty</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_frame_log</name>
    <message>
        <source>Task Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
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
    <name>kiln_headerview</name>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrears</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending</source>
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
    <name>kiln_maker</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maker</source>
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
    <name>kiln_model</name>
    <message>
        <source>day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RMB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dollar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_monitoritem_widget</name>
    <message>
        <source>delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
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
    <name>kiln_param_set</name>
    <message>
        <source>parameter_set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>param set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Nodes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>～</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame step</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pre-rend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>apply all cameras/layers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rend-output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outfilename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blocks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>size</source>
        <translation type="unfinished">size</translation>
    </message>
    <message>
        <source>render-frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LayerName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SubLayerName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CommonOutput</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OutputName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UseDeepOutput</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DeepOutputName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ImageFormat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V-Ray Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_paramset</name>
    <message>
        <source>Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre-rendered frames are not in the set range!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_pluginoptions</name>
    <message>
        <source>Automatic Install plugin failed, please install manually</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying 7Z from </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> for 3Dsmax plugins failed, please try again later!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying analysis script from </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get plugins failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get plugins failed, please try a later!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The plugins are already the latest!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current plugins version are already the latest version!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The plugins are already the latest! Re-install that?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New plugins detected, please make sure to close 3ds Max applications!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download plugins finish! Install now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download finish!
%1 download failed! please try a later!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_preview</name>
    <message>
        <source>kiln_preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>split-render preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_priority</name>
    <message>
        <source>Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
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
    <name>kiln_rendercore_services</name>
    <message>
        <source>failed</source>
        <translation type="unfinished">failed</translation>
    </message>
    <message>
        <source>are you sure to delete these jobs?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to restart the whole job?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your charge is over, please recharge and reoperate again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formal render</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair Frame</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_row_clarisseitem</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>～</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_row_item</name>
    <message>
        <source>Lock Aspect Ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>～</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frames/Tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval</source>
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
    <name>kiln_scene_item</name>
    <message>
        <source>analysis failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MasterLayer missing please check the scene</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If the modification is still unable to analyze, please contact to the Engineer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No renderable layers!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enable at least one render layer!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>param set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera name contains illegal characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, camera name contains illegal characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Region rendering cannot be simultaneous with block rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, region rendering cannot be simultaneous with block rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negative frame is not support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, negative frame is not support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masterlayers error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, masterlayers error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renderable layers do not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, renderable layers do not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layer&apos;s name contains &quot; &quot; or &quot;.&quot;at the end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, layer&apos;s name contains &quot; &quot; or &quot;.&quot;at the end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis process crashed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, analysis process crashed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, analysis failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scene&apos;s project is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, scene&apos;s project is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No output node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, no output node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame range is over 9999!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, Frame range is over 9999!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start frame cannot be bigger than end frame, please revise and submit again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, start frame cannot be bigger than end frame, please revise and submit again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The progressive pass,time and noise level are not limited in Corona,Please revise and submit again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, the progressive pass,time and noise level are not limited in Corona, please revise and submit again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low Software Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, low software version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis result is exception, please check it and try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, Analysis result is exception, please check it and try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t select camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, Don&apos;t select camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, No software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing outputs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, missing outputs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, none camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No custom camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, no custom camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No selected camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, no selected camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error render element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, error render element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot switch layer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, cannot switch layer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exist same name files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, exist same name files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Region rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, region rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progressive pass and noise level is not limited in corona</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, progressive pass and noise level is not limited in corona</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, missing files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scene layers error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, scene layers error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Russian reference File exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, russian reference File exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please resubmit after delete pgYetiPreRender!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, Please resubmit after delete pgYetiPreRender!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>analysis timeout</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_scene_table</name>
    <message>
        <source>Are you sure to delete those scene?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to clear all scenes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>start analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stop analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>re-analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>commit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_sceneanalysis</name>
    <message>
        <source>The original project of the job does not exist, Current project is %1 , cannot submit %2 scene, please reset current project and reduplicate again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scene name cannot contain quotes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugin request not json!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugin request scene file %1 not exist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugin request ret file %1 not exist!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_scenebase</name>
    <message>
        <source>There has no project, please create the right project first!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current project configuration is not correct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current project is %1 , cannot submit %2 scene!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scene name cannot contain &quot;.&quot; or &quot; &quot; at the end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scene name cannot contain Russian.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scene name cannot contain quotes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scene type exception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>script exception</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>opening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>parsing ret file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_sceneitem_widget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>param set</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_setcolumn</name>
    <message>
        <source>select column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the column you want to display, and drag and drop to adjust the column display order.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_speedtest</name>
    <message>
        <source>test now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_speedtestClass</name>
    <message>
        <source>Skyvane Speed Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SpeedTest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Platform :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Circuit :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current platform :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current circuit :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current speed :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test now</source>
        <translation type="unfinished"></translation>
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
    <name>kiln_ui</name>
    <message>
        <source>Only completed frames will be downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formal render</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accelerate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parent Jobs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The error code %1 doesn&apos;t exist.
 If you want to know more information, please contact the administrator.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to restart the whole job?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filters:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kiln_ui</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;&lt; close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>job info</source>
        <translation type="unfinished"></translation>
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
    <name>kiln_vray_set</name>
    <message>
        <source>Single frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multi frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to current map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incremental add to current map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animation(prepass)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animation(rendering)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>33%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>25%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Infomation</source>
        <translation type="unfinished">Information</translation>
    </message>
    <message>
        <source>V-Ray Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Irradiance map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>model: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scale:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>step:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kiln_warning_info</name>
    <message>
        <source>terrible infos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error layers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>duplicate files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scene is analyzed using low-level rendering software. Please ignore this message if you confirm to use this version for analysis.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Separate render channels&quot; must be checked and the ouput image format must be selected in order to save image automatically when VFB is used in the scene file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The camera viewport was not selected when your scene file was saved. Please select the used camera through clicking parameter setting. Please ignore this message if you do not need camera!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block rendering is not recommended in corona. Please limit progressive pass (Pass Limit) and noise level (Noise Level) if you still want to use block rendering. Please ignore this message if you do not choose block rendering.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is russian reference file in the scene.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Region rendering is used in your scene file. Please ignore this message if you confirm to use block rendering.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checking duplicate file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copy path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kiln_warning_info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>analysis warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warm prompt: please pay attention to the following warning, ignoring the warning may lead to errors in rendering, please confirm your operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing files, you can copy the above connection to find and add the appropriate file to the directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Then click &quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>re check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot; to complete the submission.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Above is the wrong layer of scene, please modify the scene to ensure that the correct rendering.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ok</source>
        <translation type="unfinished">OK</translation>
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
    <name>wgtConfiguration</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Persion Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cancel</source>
        <translation type="unfinished">Cancel</translation>
    </message>
    <message>
        <source>apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show project select dialog, when drag scene into client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>auto download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>compress download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>houdini calculate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set argument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>compress scene</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>upload scene only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>prereander</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pre rendered frame priority rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reanalysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge layers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>if you set arguments for scene, it will not use default camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clarisse Merge layers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scene file version missing warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stop commit when anaysis faild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3ds Max package mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archive mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Append download path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto fail when analysis timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*Set between 30 and 300 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>render timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*Set between 1 and 9000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warnning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stop task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remind me when my balance is less than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yuan </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable clipboard submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>default download path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>analysis cache path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>plugin install</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer methods available: FTP and TARN. TARN is a transfer solution of our own design; by a large number of test results, it can raise the speed 3 to 5 times in some Internet environments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Type：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TransferLine:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fixed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum target </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum target speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum target speed: 5120 KB/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you need to modify the parameter to Constant Speed Mode,please contact our technical support. Modify without permission may slow down the speed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cencal the foler named &quot;Job_Sence name&quot;when download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*no have Sence Level Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Render Sence Monitor Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Monitor path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Camera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>item list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add item</source>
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
    <name>wgtSceneAnalysis</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>commit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wgtSelectProj</name>
    <message>
        <source>Form</source>
        <translation type="unfinished">Form</translation>
    </message>
    <message>
        <source>Select Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Project:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SoftVersion:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project NodePool:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t prompt me again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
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
