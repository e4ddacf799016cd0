<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Class</name>
    <message>
        <source>Class</source>
        <translation>New Camera</translation>
    </message>
    <message>
        <source>    摄像机：</source>
        <translation>    Camera:</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>Form</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>contact :</source>
        <translation>Contact:</translation>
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
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>KILNDownloadWidget</name>
    <message>
        <source>KNDownloadWidget</source>
        <translation>KNDownloadWidget</translation>
    </message>
    <message>
        <source>start download</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>pause download</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>re-download</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>delete download</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>priority download</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>open dir</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>search</source>
        <translation>Search</translation>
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
    <message>
        <source>download list</source>
        <translation>Download List</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>Download Failed</translation>
    </message>
    <message>
        <source>download finished</source>
        <translation>Download Finished</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>download progress</source>
        <translation>Download Progress</translation>
    </message>
    <message>
        <source>time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>download status</source>
        <translation>Download Status</translation>
    </message>
    <message>
        <source>rate</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>failed reason</source>
        <translation>Failure Reason</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>are you restart selected download task?</source>
        <translation>Are you sure you want to restart the selected download tasks?</translation>
    </message>
    <message>
        <source>are you delete this download task?</source>
        <translation>Are you sure you want to delete this download task?</translation>
    </message>
    <message>
        <source>are you delete selected download task?</source>
        <translation>Are you sure you want to delete the selected download tasks?</translation>
    </message>
    <message>
        <source>are you delete all download task?</source>
        <translation>Are you sure you want to delete all download tasks?</translation>
    </message>
    <message>
        <source>all</source>
        <translation>All</translation>
    </message>
    <message>
        <source>download details</source>
        <translation>Download Details</translation>
    </message>
    <message>
        <source>all again</source>
        <translation>Download All Again</translation>
    </message>
    <message>
        <source>info</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>scene is already in the download list.</source>
        <translation>scene is already in the download list.</translation>
    </message>
    <message>
        <source>scenes are already in the download list.</source>
        <translation>scenes are already in the download list.</translation>
    </message>
    <message>
        <source>failed to get the download file.</source>
        <translation>Failed to get the download file.</translation>
    </message>
    <message>
        <source>project name</source>
        <translation>Project Name</translation>
    </message>
    <message>
        <source>task id</source>
        <translation>Task ID</translation>
    </message>
    <message>
        <source>scene name</source>
        <translation>Scene Name</translation>
    </message>
    <message>
        <source>layer</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>failed/remain/finished/skipped</source>
        <translation>Failed/Remaining/Finished/Skipped</translation>
    </message>
    <message>
        <source>start time</source>
        <translation>Start Time</translation>
    </message>
    <message>
        <source>end time</source>
        <translation>End Time</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>KILNHeaderItem</name>
    <message>
        <source>KILNHeaderItem</source>
        <translation>KILNHeaderItem</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
</context>
<context>
    <name>KILNItemWidget</name>
    <message>
        <source>auto download</source>
        <translation>Auto download</translation>
    </message>
    <message>
        <source>priority download</source>
        <translation>Download first</translation>
    </message>
    <message>
        <source>open dir</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>delete download</source>
        <translation>Delete download</translation>
    </message>
    <message>
        <source>re-download</source>
        <translation>Download again</translation>
    </message>
</context>
<context>
    <name>KILNProgress</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>KILNRedownload</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>re-download</source>
        <translation>Download Again</translation>
    </message>
</context>
<context>
    <name>KILNTableHeader</name>
    <message>
        <source>KILNTableHeader</source>
        <translation>KILNTableHeader</translation>
    </message>
</context>
<context>
    <name>KILNText</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>KILN_GraphicsView</name>
    <message>
        <source>Holding control key and using wheel to zoom in or out.</source>
        <translation>Hold Ctrl and turn the mouse wheel to zoom in or out.</translation>
    </message>
</context>
<context>
    <name>KILN_RealTime_Preview</name>
    <message>
        <source>refresh interval</source>
        <translation>Refresh interval</translation>
    </message>
    <message>
        <source>frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>program initialization...</source>
        <translation>Starting...</translation>
    </message>
    <message>
        <source>screenshot failed!</source>
        <translation>Screenshot failed!</translation>
    </message>
    <message>
        <source>render complete!</source>
        <translation>Render complete!</translation>
    </message>
    <message>
        <source>unknown exception!</source>
        <translation>Unknown error!</translation>
    </message>
</context>
<context>
    <name>KILN_SplitRender_Preview</name>
    <message>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>get images fail, please try again later!</source>
        <translation>Failed to get the images, please try again later!</translation>
    </message>
</context>
<context>
    <name>KNFileTable</name>
    <message>
        <source>Re-Upload</source>
        <translation>Upload Again</translation>
    </message>
    <message>
        <source>Retry All</source>
        <translation>Retry All</translation>
    </message>
</context>
<context>
    <name>KNUploadBase</name>
    <message>
        <source>waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>running</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>wait for retry</source>
        <translation>Waiting to retry</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>finish</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>wait for check</source>
        <translation>Waiting for check</translation>
    </message>
    <message>
        <source>check files</source>
        <translation>Checking files</translation>
    </message>
</context>
<context>
    <name>KNUploadWidget</name>
    <message>
        <source>KNUploadWidget</source>
        <translation>KNUploadWidget</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>start upload</source>
        <translation>Start Upload</translation>
    </message>
    <message>
        <source>stop upload</source>
        <translation>Pause Upload</translation>
    </message>
    <message>
        <source>re-upload</source>
        <translation>Upload Again</translation>
    </message>
    <message>
        <source>re-submit</source>
        <translation>Submit Again</translation>
    </message>
    <message>
        <source>details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Check details</source>
        <translation>Check Details</translation>
    </message>
    <message>
        <source>Are you sure to start the job(s)?</source>
        <translation>Are you sure you want to start the job(s)?</translation>
    </message>
    <message>
        <source>Are you sure to stop the job(s)?</source>
        <translation>Are you sure you want to pause the job(s)?</translation>
    </message>
    <message>
        <source>Are you sure to restart the job(s)?</source>
        <translation>Are you sure you want to restart the job(s)?</translation>
    </message>
    <message>
        <source>Are you sure to delete the job(s)?</source>
        <translation>Are you sure you want to delete the job(s)?</translation>
    </message>
    <message>
        <source>Are you sure to set the job(s) priority?</source>
        <translation>Are you sure you want to give the job(s) priority?</translation>
    </message>
    <message>
        <source>Checking files, please wait!</source>
        <translation>Checking files, please wait!</translation>
    </message>
    <message>
        <source>Upload fail</source>
        <translation>Upload failed</translation>
    </message>
    <message>
        <source>Submitting...</source>
        <translation>Submitting...</translation>
    </message>
    <message>
        <source>Submit fail</source>
        <translation>Submit failed</translation>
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
    <message>
        <source>Open the website</source>
        <translation>Open the website</translation>
    </message>
    <message>
        <source>User menu</source>
        <translation>User menu</translation>
    </message>
    <message>
        <source>Balance details</source>
        <translation>Balance details</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximize or restore</source>
        <translation>Maximize or restore</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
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
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>QFtp</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Invalid character in a command argument</source>
        <translation>Invalid character in a command argument</translation>
    </message>
    <message>
        <source>Transfer mode set</source>
        <translation>Transfer mode set</translation>
    </message>
    <message>
        <source>Connecting to host failed:
%1</source>
        <translation>Connecting to host failed:
%1</translation>
    </message>
    <message>
        <source>Login failed:
%1</source>
        <translation>Login failed:
%1</translation>
    </message>
    <message>
        <source>Listing directory failed:
%1</source>
        <translation>Listing directory failed:
%1</translation>
    </message>
    <message>
        <source>Changing directory failed:
%1</source>
        <translation>Changing directory failed:
%1</translation>
    </message>
    <message>
        <source>Downloading file failed:
%1</source>
        <translation>Downloading file failed:
%1</translation>
    </message>
    <message>
        <source>Uploading file failed:
%1</source>
        <translation>Uploading file failed:
%1</translation>
    </message>
    <message>
        <source>Creating directory failed:
%1</source>
        <translation>Creating directory failed:
%1</translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation>Connection closed</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Host %1 not found</translation>
    </message>
    <message>
        <source>Connection refused to host %1</source>
        <translation>Connection refused to host %1</translation>
    </message>
    <message>
        <source>Connection timed out to host %1</source>
        <translation>Connection timed out to host %1</translation>
    </message>
    <message>
        <source>Connected to host %1</source>
        <translation>Connected to host %1</translation>
    </message>
    <message>
        <source>Active mode is not possible on this connection</source>
        <translation>Active mode is not possible on this connection</translation>
    </message>
    <message>
        <source>Connection refused for data connection</source>
        <translation>Connection refused for data connection</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>About us</source>
        <translation>About</translation>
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
        <translation>Set Current</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Current Project</source>
        <translation>Current Project</translation>
    </message>
    <message>
        <source>Maximum target speed: </source>
        <translation>Maximum target speed: </translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Update plugin for %1 falied! 
Please close %1 application and try again!</source>
        <translation>Updating the plug-in for %1 failed!
Please close %1 and try again.</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>compressing</source>
        <translation>Compressing</translation>
    </message>
    <message>
        <source>waiting render</source>
        <translation>Waiting for render</translation>
    </message>
    <message>
        <source>connecting</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>checking</source>
        <translation>Checking</translation>
    </message>
    <message>
        <source>For example: 1</source>
        <translation>For example: 1</translation>
    </message>
    <message>
        <source>Frame parameters, the format is as</source>
        <translation>Frame parameters, in this format:</translation>
    </message>
    <message>
        <source>    Fill 1 means rendering the first frame;</source>
        <translation>    &quot;1&quot; means rendering the first frame;</translation>
    </message>
    <message>
        <source>    Frame range cannot be more than 4 digits.</source>
        <translation>    Frame numbers have at most 4 digits.</translation>
    </message>
    <message>
        <source>For example: 1,2-10x1,21-30x2,31-40x1a2</source>
        <translation>For example: 1,2-10x1,21-30x2,31-40x1a2</translation>
    </message>
    <message>
        <source>Custom the frame parameters, separated by an English comma, the format is as follows:</source>
        <translation>Custom frames, separated by commas, in this format:</translation>
    </message>
    <message>
        <source>    1,2-10x1,21-30x2,31-40x1a2.</source>
        <translation>    1,2-10x1,21-30x2,31-40x1a2.</translation>
    </message>
    <message>
        <source>    &quot;1&quot; means rendering the first frame;</source>
        <translation>    &quot;1&quot; means rendering the first frame;</translation>
    </message>
    <message>
        <source>    &quot;2 - 10x1&quot; means rendering each frame from the second to the tenth;</source>
        <translation>    &quot;2 - 10x1&quot; means rendering each frame from the second to the tenth;</translation>
    </message>
    <message>
        <source>    &quot;21 - 30x2&quot; means rendering every other frame from the twenty-first to the thirtieth;</source>
        <translation>    &quot;21 - 30x2&quot; means rendering every other frame from the twenty-first to the thirtieth;</translation>
    </message>
    <message>
        <source>    &quot;31 - 40x1a2&quot; means rendering each frame from the thirty-first to the fortieth,each subtask render 2 frames;</source>
        <translation>    &quot;31 - 40x1a2&quot; means rendering each frame from the thirty-first to the fortieth, two frames per task;</translation>
    </message>
    <message>
        <source>    Frame range cannot be more than 4 digits, submit frame should not exceed 1000 frame at a time.</source>
        <translation>    Frame numbers have at most 4 digits; submit at most 1000 frames at a time.</translation>
    </message>
    <message>
        <source>all</source>
        <translation>All</translation>
    </message>
    <message>
        <source>wait analysis</source>
        <translation>Waiting for analysis</translation>
    </message>
    <message>
        <source>analysing</source>
        <translation>Analysing</translation>
    </message>
    <message>
        <source>analysis finished</source>
        <translation>Analysis finished</translation>
    </message>
    <message>
        <source>analysis failed</source>
        <translation>Analysis failed</translation>
    </message>
    <message>
        <source>analysis timeout</source>
        <translation>Analysis timed out</translation>
    </message>
    <message>
        <source>analysis paused</source>
        <translation>Analysis paused</translation>
    </message>
    <message>
        <source>analysis warning</source>
        <translation>Analysis warning</translation>
    </message>
    <message>
        <source>wait compress</source>
        <translation>Waiting to compress</translation>
    </message>
    <message>
        <source>Upload list (%1)</source>
        <translation>Upload List (%1)</translation>
    </message>
    <message>
        <source>Upload failed (%1)</source>
        <translation>Upload Failed (%1)</translation>
    </message>
    <message>
        <source>Upload finish (%1)</source>
        <translation>Upload Finished (%1)</translation>
    </message>
    <message>
        <source>Output filename is empty or contains special characters(\/&lt;&gt;:*?&quot;|)!</source>
        <translation>The output file name is empty or contains special characters (\/&lt;&gt;:*?&quot;|)!</translation>
    </message>
    <message>
        <source>No selected camera!</source>
        <translation>No selected camera!</translation>
    </message>
    <message>
        <source>Camera[%1]&apos;s frame-step invalid!</source>
        <translation>Camera [%1]: the frame step is not valid!</translation>
    </message>
    <message>
        <source>The custom frame sequence is illegal.</source>
        <translation>The custom frame sequence is not valid.</translation>
    </message>
    <message>
        <source>invalid frame step!</source>
        <translation>The frame step is not valid!</translation>
    </message>
    <message>
        <source>Layer[%1]&apos;s frame-step invalid!</source>
        <translation>Layer [%1]: the frame step is not valid!</translation>
    </message>
    <message>
        <source>No renderable layers!</source>
        <translation>No renderable layers!</translation>
    </message>
    <message>
        <source>Node[%1]&apos;s frame-step invalid!</source>
        <translation>Node [%1]: the frame step is not valid!</translation>
    </message>
    <message>
        <source>No renderable node!</source>
        <translation>No renderable node!</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>more infomation</source>
        <translation>More information</translation>
    </message>
    <message>
        <source>rerty</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>ScrollText</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>UpdateWidget</name>
    <message>
        <source>UpdateWidget</source>
        <translation>UpdateWidget</translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation>Starting...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>Current Version:</source>
        <translation>Current Version:</translation>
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
        <translation>Camera Size</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>width:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>height:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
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
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>skin(&amp;S)</source>
        <translation>&amp;Skin</translation>
    </message>
    <message>
        <source>help(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>updates(&amp;U)</source>
        <translation>&amp;Updates</translation>
    </message>
    <message>
        <source>update client</source>
        <translation>Update Client</translation>
    </message>
    <message>
        <source>update plugins</source>
        <translation>Update Plug-ins</translation>
    </message>
    <message>
        <source>update notes</source>
        <translation>Update Notes</translation>
    </message>
    <message>
        <source>about</source>
        <translation>About</translation>
    </message>
    <message>
        <source>logout</source>
        <translation>Log Out</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Getting plugins...</source>
        <translation>Getting plug-ins...</translation>
    </message>
    <message>
        <source>personal center</source>
        <translation>Personal Center</translation>
    </message>
    <message>
        <source>render list</source>
        <translation>Render List</translation>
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
        <translation>The server refuses log-ins from this IP address</translation>
    </message>
    <message>
        <source>Failed to login</source>
        <translation>Failed to log in</translation>
    </message>
    <message>
        <source>Root path is empty</source>
        <translation>The root path is empty</translation>
    </message>
    <message>
        <source>User id is empty</source>
        <translation>The user ID is empty</translation>
    </message>
</context>
<context>
    <name>kiln_c4d_proj</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>Use GPU</translation>
    </message>
    <message>
        <source>renderer</source>
        <translation>Renderer</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>Graphics card</translation>
    </message>
</context>
<context>
    <name>kiln_camera_dialog</name>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>New Camera</source>
        <translation>New Camera</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kiln_configuration_widget</name>
    <message>
        <source>get curent settings info faild</source>
        <translation>Failed to get the current settings</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>General Settings</translation>
    </message>
    <message>
        <source>Version Settings</source>
        <translation>Version Settings</translation>
    </message>
    <message>
        <source>Persion Settings</source>
        <translation>Personal Settings</translation>
    </message>
    <message>
        <source>Transfer Settings</source>
        <translation>Transfer Settings</translation>
    </message>
    <message>
        <source>Project Settings</source>
        <translation>Project Settings</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Auto Download</source>
        <translation>Auto Download</translation>
    </message>
    <message>
        <source>Auto download when frame is complete</source>
        <translation>Download frames automatically when they are complete</translation>
    </message>
    <message>
        <source>Merge layers</source>
        <translation>Merge Layers</translation>
    </message>
    <message>
        <source>Clarisse Merge layers</source>
        <translation>Merge Clarisse Layers</translation>
    </message>
    <message>
        <source>Compress Download</source>
        <translation>Compress Download</translation>
    </message>
    <message>
        <source>Only the jobs completed after this option being choosed will be downloaded automatically</source>
        <translation>Only jobs completed after this option is chosen are downloaded automatically</translation>
    </message>
    <message>
        <source>Enable Pre-Render</source>
        <translation>Enable Pre-Render</translation>
    </message>
    <message>
        <source>Pre-render 3 frames for checking</source>
        <translation>Pre-render 3 frames to check them</translation>
    </message>
    <message>
        <source>The pre rendered frame priority rendering</source>
        <translation>Render the pre-render frames first</translation>
    </message>
    <message>
        <source>High priority for pre-rendering frames</source>
        <translation>High priority for pre-render frames</translation>
    </message>
    <message>
        <source>Auto download Houdini calculate work</source>
        <translation>Download Houdini simulation results automatically</translation>
    </message>
    <message>
        <source>Set Argument</source>
        <translation>Set Argument</translation>
    </message>
    <message>
        <source>Set parameters when analysis is complete</source>
        <translation>Set parameters when analysis is complete</translation>
    </message>
    <message>
        <source>Upload Scene File Only</source>
        <translation>Upload Scene File Only</translation>
    </message>
    <message>
        <source>Upload the scene file only</source>
        <translation>Upload the scene file only</translation>
    </message>
    <message>
        <source>Compress Scene</source>
        <translation>Compress Scene</translation>
    </message>
    <message>
        <source>Compress scene file before transfer</source>
        <translation>Compress the scene file before the transfer</translation>
    </message>
    <message>
        <source>Transfer Mode:</source>
        <translation>Transfer Mode:</translation>
    </message>
    <message>
        <source>Auto Faild After Analysis Timeout</source>
        <translation>Auto Fail After Analysis Timeout</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Project List</source>
        <translation>Project List</translation>
    </message>
    <message>
        <source>Render Timeout</source>
        <translation>Render Timeout</translation>
    </message>
    <message>
        <source>Stop Commit When Analysis Faild</source>
        <translation>Stop Commit When Analysis Fails</translation>
    </message>
    <message>
        <source>Alert and wait for confirmation when an error occurs</source>
        <translation>Alert and wait for confirmation when an error occurs</translation>
    </message>
    <message>
        <source>Enable clipboard submit</source>
        <translation>Enable Clipboard Submit</translation>
    </message>
    <message>
        <source>Enable clipboard submitting when the drag and drop submitting failed</source>
        <translation>Submit scenes from the clipboard when dragging and dropping them fails</translation>
    </message>
    <message>
        <source>*Set 1  ~ 300 Minutes</source>
        <translation>*Set 1 to 300 minutes</translation>
    </message>
    <message>
        <source>*Set  1 ~ 9000 Minutes</source>
        <translation>*Set 1 to 9000 minutes</translation>
    </message>
    <message>
        <source>ReAnalysis</source>
        <translation>Reanalysis</translation>
    </message>
    <message>
        <source>Analysis of the scene re analysis</source>
        <translation>Analyse a scene again when it comes again</translation>
    </message>
    <message>
        <source>Default download path</source>
        <translation>Default Download Path</translation>
    </message>
    <message>
        <source>Append download path</source>
        <translation>Append Download Path</translation>
    </message>
    <message>
        <source>Stop Work</source>
        <translation>Stop Work</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source> SpeedTest </source>
        <translation> Speed Test </translation>
    </message>
    <message>
        <source>TransferLine</source>
        <translation>Transfer Line</translation>
    </message>
    <message>
        <source>Cancel To Create The Folder Named &apos;JobNumber_SenceName&apos; When Download</source>
        <translation>Do Not Create a &apos;JobNumber_SceneName&apos; Folder When Downloading</translation>
    </message>
    <message>
        <source>   *There is no scene-level folder</source>
        <translation>   *No scene-level folder</translation>
    </message>
    <message>
        <source>Render Sence Monitor Path</source>
        <translation>Monitored Scene Folders</translation>
    </message>
    <message>
        <source>Camera List</source>
        <translation>Camera List</translation>
    </message>
    <message>
        <source>click the blank area if system failed to locate the path automatically</source>
        <translation>Click the empty area if the path was not found automatically</translation>
    </message>
    <message>
        <source>Fair</source>
        <translation>Fair</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>Upload Settings</source>
        <translation>Upload Settings</translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation>Download Settings</translation>
    </message>
    <message>
        <source>Target Speed</source>
        <translation>Target Speed</translation>
    </message>
    <message>
        <source>If you need to modify the parameter to Constant Speed Mode, please contact our technical support. Modify without permission may slow down the speed.</source>
        <translation>To switch to constant speed mode, please contact our technical support. Changing it on your own may slow the transfer down.</translation>
    </message>
    <message>
        <source>Transfer methods available: FTP, TARN and ASPERA. TARN is our own transfer method and is several times faster on many networks; ASPERA is open only to members of the higher service levels.</source>
        <translation>Transfer methods available: FTP, TARN and ASPERA. TARN is our own transfer method and is several times faster on many networks; ASPERA is open only to members of the higher service levels.</translation>
    </message>
    <message>
        <source>Item Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Item Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>NodePool</source>
        <translation>Node Pool</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation>Software Version</translation>
    </message>
    <message>
        <source>Installation Path</source>
        <translation>Installation Path</translation>
    </message>
    <message>
        <source>Plugin Status</source>
        <translation>Plug-in Status</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>Select directory</source>
        <translation>Select Folder</translation>
    </message>
    <message>
        <source>Plugins are installing...</source>
        <translation>Installing plug-ins...</translation>
    </message>
    <message>
        <source>Plugins installed/updated list: 
%1</source>
        <translation>Plug-ins installed or updated: 
%1</translation>
    </message>
    <message>
        <source>No plugins has been installed/updated!</source>
        <translation>No plug-ins have been installed or updated.</translation>
    </message>
    <message>
        <source>Install finish!</source>
        <translation>Installation finished!</translation>
    </message>
    <message>
        <source>are you sure to delete the project named :%1 ?</source>
        <translation>Are you sure you want to delete the project %1?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>You have not opened ASPERA, click &quot;Ok&quot; to apply online</source>
        <translation>ASPERA is not open for your account. Click &quot;OK&quot; to apply for it online.</translation>
    </message>
    <message>
        <source>SpeedTest start faild</source>
        <translation>The speed test failed to start</translation>
    </message>
    <message>
        <source>Choose software installation path</source>
        <translation>Choose the software installation folder</translation>
    </message>
    <message>
        <source>Your settings file %1 was damaged or empty, so your settings start again from the defaults. The damaged file is kept as %2.</source>
        <translation>Your settings file %1 was damaged or empty, so your settings start again from the defaults. The damaged file is kept as %2.</translation>
    </message>
</context>
<context>
    <name>kiln_create_project</name>
    <message>
        <source>The project name should not contain &quot;.&quot; at the end.</source>
        <translation>The project name should not contain &quot;.&quot; at the end.</translation>
    </message>
    <message>
        <source>No node pool available for current platform!</source>
        <translation>No node pool is available for the current platform!</translation>
    </message>
    <message>
        <source>select render output dir</source>
        <translation>Select the render output folder</translation>
    </message>
    <message>
        <source>select project dir</source>
        <translation>Select the project folder</translation>
    </message>
</context>
<context>
    <name>kiln_data</name>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
</context>
<context>
    <name>kiln_db</name>
    <message>
        <source>The local store %1 cannot be written: %2. The client keeps the changes and writes them as soon as the disk takes them again; make room on it.</source>
        <translation>The local store %1 cannot be written: %2. The client keeps the changes and writes them as soon as the disk takes them again; make room on it.</translation>
    </message>
    <message>
        <source>The local store %1 was damaged and has been made again; what it held is lost to the client. The damaged file is kept as %2.</source>
        <translation>The local store %1 was damaged and has been made again; what it held is lost to the client. The damaged file is kept as %2.</translation>
    </message>
</context>
<context>
    <name>kiln_dialog_frame</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kiln_download_path</name>
    <message>
        <source>Dialog</source>
        <translation>Append Download Path</translation>
    </message>
    <message>
        <source>append download path</source>
        <translation>Append Download Path</translation>
    </message>
    <message>
        <source>Select the path you want to append, and drag and drop adjust to the path order</source>
        <translation>Select the parts to append; drag and drop them to change their order.</translation>
    </message>
    <message>
        <source>Customize:</source>
        <translation>Customize:</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>Preview:</translation>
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
    <name>kiln_downloadpath</name>
    <message>
        <source>Append download path</source>
        <translation>Append download path</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Task Id</source>
        <translation>Task ID</translation>
    </message>
    <message>
        <source>Task Name</source>
        <translation>Task Name</translation>
    </message>
    <message>
        <source>Server Name</source>
        <translation>Server Name</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Customize</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kiln_fill_frame</name>
    <message>
        <source>kiln_fill_frame</source>
        <translation>Repair Frames</translation>
    </message>
    <message>
        <source>fill frame</source>
        <translation>Repair Frames</translation>
    </message>
    <message>
        <source>job name</source>
        <translation>Job Name</translation>
    </message>
    <message>
        <source>custom frame</source>
        <translation>Custom Frames</translation>
    </message>
    <message>
        <source>blocks</source>
        <translation>Blocks</translation>
    </message>
    <message>
        <source>submit</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>frame list is empty</source>
        <translation>The frame list is empty</translation>
    </message>
    <message>
        <source>syntax error</source>
        <translation>Syntax error</translation>
    </message>
    <message>
        <source>maximum frame number is 1000</source>
        <translation>At most 1000 frames</translation>
    </message>
    <message>
        <source>start frame should not be more than end frame</source>
        <translation>The start frame must not be after the end frame</translation>
    </message>
    <message>
        <source>job name is empty</source>
        <translation>The job name is empty</translation>
    </message>
</context>
<context>
    <name>kiln_frame_log</name>
    <message>
        <source>Dialog</source>
        <translation>Task Log</translation>
    </message>
    <message>
        <source>Task Log</source>
        <translation>Task Log</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>kiln_frame_tabwidget</name>
    <message>
        <source>analysis</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>render</source>
        <translation>Render</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>kiln_headerview</name>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>Rendering</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>Terminated</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Waiting for rendering</source>
        <translation>Waiting for rendering</translation>
    </message>
    <message>
        <source>Arrears</source>
        <translation>Arrears</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
</context>
<context>
    <name>kiln_houdini_proj</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>Use GPU</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>Graphics card</translation>
    </message>
</context>
<context>
    <name>kiln_http_proxy</name>
    <message>
        <source>The job list holds jobs of %1 that may be earlier renders of the same scene file, and the record of which of them were there before this render was submitted is lost. It was not submitted again, so that no job is made twice: if its job is not in the job list, choose re-submit on its row of the upload page.</source>
        <translation>The job list holds jobs of %1 that may be earlier renders of the same scene file, and the record of which of them were there before this render was submitted is lost. The render was not submitted again, so that no job is made twice: if its job is not in the job list, select its row on the upload page and choose &quot;Submit Again&quot;.</translation>
    </message>
    <message>
        <source>The service refused the project (code %1).</source>
        <translation>The service refused the project (code %1).</translation>
    </message>
    <message>
        <source>The file %1, which keeps what the client submitted, was damaged and is kept as %2. Jobs waiting for their submit are looked for in the job list before they are sent, so none is submitted twice.</source>
        <translation>The file %1, which keeps what the client submitted, was damaged and is kept as %2. Jobs waiting for their submit are looked for in the job list before they are sent, so none is submitted twice.</translation>
    </message>
</context>
<context>
    <name>kiln_launch</name>
    <message>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>Copyright Skyvane Render Farm. All rights reserved.</source>
        <translation>Copyright Skyvane Render Farm. All rights reserved.</translation>
    </message>
    <message>
        <source>Current version is the latest version!</source>
        <translation>This is the latest version.</translation>
    </message>
    <message>
        <source>Update Notes:</source>
        <translation>Update Notes:</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
</context>
<context>
    <name>kiln_maker</name>
    <message>
        <source>Form</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Maker</source>
        <translation>Maker</translation>
    </message>
</context>
<context>
    <name>kiln_max_proj</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>design sketch</source>
        <translation>Design sketch</translation>
    </message>
    <message>
        <source>split render</source>
        <translation>Split render</translation>
    </message>
    <message>
        <source>Job can be speeded-up</source>
        <translation>Jobs can be accelerated</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>Use GPU</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>Graphics card</translation>
    </message>
</context>
<context>
    <name>kiln_maya_proj</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>GPU enable</source>
        <translation>Use GPU</translation>
    </message>
    <message>
        <source>graphics</source>
        <translation>Graphics card</translation>
    </message>
    <message>
        <source>Auto Loading Plugins</source>
        <translation>Load Plug-ins Automatically</translation>
    </message>
    <message>
        <source>Auto loading plugins during analyzing scene</source>
        <translation>Load plug-ins automatically while analysing the scene</translation>
    </message>
</context>
<context>
    <name>kiln_menu_item</name>
    <message>
        <source>Project details</source>
        <translation>Project details</translation>
    </message>
</context>
<context>
    <name>kiln_model</name>
    <message>
        <source>day</source>
        <translation> day </translation>
    </message>
    <message>
        <source>hours</source>
        <translation> hours </translation>
    </message>
    <message>
        <source>minutes</source>
        <translation> minutes </translation>
    </message>
    <message>
        <source>RMB</source>
        <translation>RMB</translation>
    </message>
    <message>
        <source>Dollar</source>
        <translation>Dollar</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Credit</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>time out</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>Rendering</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>Waiting for rendering</source>
        <translation>Waiting for rendering</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Arrears</source>
        <translation>Arrears</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Terminated</source>
        <translation>Terminated</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation> seconds</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Job Num</source>
        <translation>Job Number</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Scene</translation>
    </message>
    <message>
        <source>Rendering/Failed/Rest/Finished</source>
        <translation>Rendering/Failed/Remaining/Finished</translation>
    </message>
    <message>
        <source>Assignment Status</source>
        <translation>Job Status</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>Start Time</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>End Time</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>Cost</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Company User</source>
        <translation>Company User</translation>
    </message>
    <message>
        <source>Cameras</source>
        <translation>Cameras</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>Task Num</source>
        <translation>Task Number</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Frame Status</source>
        <translation>Frame Status</translation>
    </message>
    <message>
        <source>Total Time</source>
        <translation>Total Time</translation>
    </message>
    <message>
        <source>tag_name</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>is_split_render</source>
        <translation>Split render</translation>
    </message>
    <message>
        <source>average_render_time</source>
        <translation>Average render time</translation>
    </message>
    <message>
        <source>total_render_time</source>
        <translation>Total render time</translation>
    </message>
    <message>
        <source>filename_prefix</source>
        <translation>File name prefix</translation>
    </message>
    <message>
        <source>prerender_frames</source>
        <translation>Pre-render frames</translation>
    </message>
    <message>
        <source>image_size</source>
        <translation>Image size</translation>
    </message>
    <message>
        <source>camera_name</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>image_format</source>
        <translation>Image format</translation>
    </message>
    <message>
        <source>frame_padding</source>
        <translation>Frame padding</translation>
    </message>
    <message>
        <source>layer_name</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>frame_list</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>renderer</source>
        <translation>Renderer</translation>
    </message>
    <message>
        <source>pool_name</source>
        <translation>Pool</translation>
    </message>
    <message>
        <source>scene_file</source>
        <translation>Scene file</translation>
    </message>
    <message>
        <source>frame_animation_ext</source>
        <translation>Animation frame extension</translation>
    </message>
    <message>
        <source>job_name</source>
        <translation>Job name</translation>
    </message>
    <message>
        <source>output_dir</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>job_type</source>
        <translation>Job type</translation>
    </message>
    <message>
        <source>project_dir</source>
        <translation>Project folder</translation>
    </message>
    <message>
        <source>job_id</source>
        <translation>Job number</translation>
    </message>
    <message>
        <source>node_name</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>group</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>output_file_name</source>
        <translation>Output file name</translation>
    </message>
</context>
<context>
    <name>kiln_monitoritem_widget</name>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>kiln_newproject</name>
    <message>
        <source>new project</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>please enter project name</source>
        <translation>Please enter the project name</translation>
    </message>
    <message>
        <source>set current</source>
        <translation>Set as Current</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>kiln_opennotice</name>
    <message>
        <source>No program opened the link. Copy its address into your browser:</source>
        <translation>No program opened the link. Copy its address into your browser:</translation>
    </message>
    <message>
        <source>No program opened the folder. Its path:</source>
        <translation>No program opened the folder. Its path:</translation>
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
        <translation>Parameter Settings</translation>
    </message>
    <message>
        <source>param set</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Max Nodes</source>
        <translation>Max Nodes</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Frame step</source>
        <translation>Frame step</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>pre-rend</source>
        <translation>Pre-render</translation>
    </message>
    <message>
        <source>apply all cameras/layers</source>
        <translation>Apply to All Cameras/Layers</translation>
    </message>
    <message>
        <source>rend-output</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Outfilename</source>
        <translation>Output name</translation>
    </message>
    <message>
        <source>GPU</source>
        <translation>GPU</translation>
    </message>
    <message>
        <source>output</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Blocks</source>
        <translation>Blocks</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>render-frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>class</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>LayerName</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>SubLayerName</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>CommonOutput</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>OutputName</source>
        <translation>Output name</translation>
    </message>
    <message>
        <source>UseDeepOutput</source>
        <translation>Deep output</translation>
    </message>
    <message>
        <source>DeepOutputName</source>
        <translation>Deep output name</translation>
    </message>
    <message>
        <source>ImageFormat</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>V-Ray Setting</source>
        <translation>V-Ray Setting</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Submit</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>kiln_paramset</name>
    <message>
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Pre-rendered frames are not in the set range!</source>
        <translation>Pre-rendered frames are not in the set range!</translation>
    </message>
</context>
<context>
    <name>kiln_pluginoptions</name>
    <message>
        <source>Automatic Install plugin failed, please install manually</source>
        <translation>Installing the plug-in automatically failed, please install it by hand</translation>
    </message>
    <message>
        <source>Copying 7Z from </source>
        <translation>Copying 7-Zip from </translation>
    </message>
    <message>
        <source> for 3Dsmax plugins failed, please try again later!</source>
        <translation> for the 3ds Max plug-ins failed, please try again later!</translation>
    </message>
    <message>
        <source>Copying analysis script from </source>
        <translation>Copying analysis script from </translation>
    </message>
    <message>
        <source>Get plugins failed!</source>
        <translation>Getting the plug-ins failed!</translation>
    </message>
    <message>
        <source>Get plugins failed, please try a later!</source>
        <translation>Getting the plug-ins failed, please try again later!</translation>
    </message>
    <message>
        <source>The plugins are already the latest!</source>
        <translation>The plug-ins are up to date.</translation>
    </message>
    <message>
        <source>The current plugins version are already the latest version!</source>
        <translation>The installed plug-ins are the latest version.</translation>
    </message>
    <message>
        <source>The plugins are already the latest! Re-install that?</source>
        <translation>The plug-ins are up to date. Install them again?</translation>
    </message>
    <message>
        <source>New plugins detected, please make sure to close 3ds Max applications!</source>
        <translation>New plug-ins found; please close 3ds Max first!</translation>
    </message>
    <message>
        <source>Download plugins finish! Install now?</source>
        <translation>The plug-ins have been downloaded. Install them now?</translation>
    </message>
    <message>
        <source>Download finish!
%1 download failed! please try a later!</source>
        <translation>Download finished!
%1 failed to download, please try again later!</translation>
    </message>
</context>
<context>
    <name>kiln_preview</name>
    <message>
        <source>kiln_preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>split-render preview</source>
        <translation>Split-Render Preview</translation>
    </message>
</context>
<context>
    <name>kiln_priority</name>
    <message>
        <source>Dialog</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kiln_proj</name>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>project name:</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>soft version</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>subtask frame</source>
        <translation>Frames per task</translation>
    </message>
    <message>
        <source>project dir</source>
        <translation>Project folder</translation>
    </message>
    <message>
        <source>project download dir</source>
        <translation>Download folder</translation>
    </message>
    <message>
        <source>project node</source>
        <translation>Node pool</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>kiln_rendercore_services</name>
    <message>
        <source>failed</source>
        <translation> failed</translation>
    </message>
    <message>
        <source>are you sure to delete these jobs?</source>
        <translation>Are you sure you want to delete these jobs?</translation>
    </message>
    <message>
        <source>Are you sure to restart the whole job?</source>
        <translation>Are you sure you want to restart the whole job?</translation>
    </message>
    <message>
        <source>Your charge is over, please recharge and reoperate again!</source>
        <translation>Your balance is used up; please recharge and try again!</translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation>Reset Failed</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Formal render</source>
        <translation>Formal Render</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Job info</source>
        <translation>Job Info</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Repair Frame</source>
        <translation>Repair Frames</translation>
    </message>
</context>
<context>
    <name>kiln_row_clarisseitem</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>kiln_row_item</name>
    <message>
        <source>Lock Aspect Ratio</source>
        <translation>Lock Aspect Ratio</translation>
    </message>
    <message>
        <source>Common</source>
        <translation>Common</translation>
    </message>
    <message>
        <source>Resolve</source>
        <translation>Resolve</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>～</source>
        <translation>～</translation>
    </message>
    <message>
        <source>Frames/Tasks</source>
        <translation>Per task</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Step</translation>
    </message>
</context>
<context>
    <name>kiln_scene_headerview</name>
    <message>
        <source>project name</source>
        <translation>Project Name</translation>
    </message>
    <message>
        <source>job name</source>
        <translation>Job Name</translation>
    </message>
    <message>
        <source>progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>upload status</source>
        <translation>Upload Status</translation>
    </message>
    <message>
        <source>time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>all</source>
        <translation>All</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>running</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>finish</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>reason</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>scene name</source>
        <translation>Scene Name</translation>
    </message>
    <message>
        <source>annlysis state</source>
        <translation>Analysis State</translation>
    </message>
    <message>
        <source>start time</source>
        <translation>Start Time</translation>
    </message>
    <message>
        <source>analysis result</source>
        <translation>Analysis Result</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kiln_scene_item</name>
    <message>
        <source>analysis failed</source>
        <translation>Analysis failed</translation>
    </message>
    <message>
        <source>MasterLayer missing please check the scene</source>
        <translation>The master layer is missing, please check the scene</translation>
    </message>
    <message>
        <source>If the modification is still unable to analyze, please contact to the Engineer.</source>
        <translation>If the scene still cannot be analysed after the change, please contact our engineers.</translation>
    </message>
    <message>
        <source>No renderable layers!</source>
        <translation>No renderable layers!</translation>
    </message>
    <message>
        <source>Please enable at least one render layer!</source>
        <translation>Please enable at least one render layer!</translation>
    </message>
    <message>
        <source>param set</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Camera name contains illegal characters</source>
        <translation>Camera name contains illegal characters</translation>
    </message>
    <message>
        <source>, camera name contains illegal characters</source>
        <translation>, camera name contains illegal characters</translation>
    </message>
    <message>
        <source>Region rendering cannot be simultaneous with block rendering</source>
        <translation>Region rendering cannot be simultaneous with block rendering</translation>
    </message>
    <message>
        <source>, region rendering cannot be simultaneous with block rendering</source>
        <translation>, region rendering cannot be simultaneous with block rendering</translation>
    </message>
    <message>
        <source>Negative frame is not support</source>
        <translation>Negative frames are not supported</translation>
    </message>
    <message>
        <source>, negative frame is not support</source>
        <translation>, negative frames are not supported</translation>
    </message>
    <message>
        <source>Masterlayers error</source>
        <translation>Master layer error</translation>
    </message>
    <message>
        <source>, masterlayers error</source>
        <translation>, master layer error</translation>
    </message>
    <message>
        <source>Renderable layers do not exist</source>
        <translation>Renderable layers do not exist</translation>
    </message>
    <message>
        <source>, renderable layers do not exist</source>
        <translation>, renderable layers do not exist</translation>
    </message>
    <message>
        <source>Layer&apos;s name contains &quot; &quot; or &quot;.&quot;at the end</source>
        <translation>A layer name ends with &quot; &quot; or &quot;.&quot;</translation>
    </message>
    <message>
        <source>, layer&apos;s name contains &quot; &quot; or &quot;.&quot;at the end</source>
        <translation>, a layer name ends with &quot; &quot; or &quot;.&quot;</translation>
    </message>
    <message>
        <source>Analysis process crashed</source>
        <translation>Analysis process crashed</translation>
    </message>
    <message>
        <source>, analysis process crashed</source>
        <translation>, analysis process crashed</translation>
    </message>
    <message>
        <source>Analysis failed</source>
        <translation>Analysis failed</translation>
    </message>
    <message>
        <source>, analysis failed</source>
        <translation>, analysis failed</translation>
    </message>
    <message>
        <source>Scene&apos;s project is missing</source>
        <translation>Scene&apos;s project is missing</translation>
    </message>
    <message>
        <source>, scene&apos;s project is missing</source>
        <translation>, scene&apos;s project is missing</translation>
    </message>
    <message>
        <source>No output node</source>
        <translation>No output node</translation>
    </message>
    <message>
        <source>, no output node</source>
        <translation>, no output node</translation>
    </message>
    <message>
        <source>Frame range is over 9999!</source>
        <translation>Frame range is over 9999!</translation>
    </message>
    <message>
        <source>, Frame range is over 9999!</source>
        <translation>, frame range is over 9999!</translation>
    </message>
    <message>
        <source>Start frame cannot be bigger than end frame, please revise and submit again</source>
        <translation>Start frame cannot be bigger than end frame, please revise and submit again</translation>
    </message>
    <message>
        <source>, start frame cannot be bigger than end frame, please revise and submit again</source>
        <translation>, start frame cannot be bigger than end frame, please revise and submit again</translation>
    </message>
    <message>
        <source>The progressive pass,time and noise level are not limited in Corona,Please revise and submit again</source>
        <translation>Corona&apos;s progressive passes, time and noise level are not limited, please revise and submit again</translation>
    </message>
    <message>
        <source>, the progressive pass,time and noise level are not limited in Corona, please revise and submit again</source>
        <translation>, Corona&apos;s progressive passes, time and noise level are not limited, please revise and submit again</translation>
    </message>
    <message>
        <source>Low Software Version</source>
        <translation>Software version too old</translation>
    </message>
    <message>
        <source>, low software version</source>
        <translation>, software version too old</translation>
    </message>
    <message>
        <source>Analysis result is exception, please check it and try again</source>
        <translation>The analysis result is not valid, please check it and try again</translation>
    </message>
    <message>
        <source>, Analysis result is exception, please check it and try again</source>
        <translation>, the analysis result is not valid, please check it and try again</translation>
    </message>
    <message>
        <source>Don&apos;t select camera</source>
        <translation>No camera selected</translation>
    </message>
    <message>
        <source>, Don&apos;t select camera</source>
        <translation>, no camera selected</translation>
    </message>
    <message>
        <source>No software</source>
        <translation>No software</translation>
    </message>
    <message>
        <source>, No software</source>
        <translation>, no software</translation>
    </message>
    <message>
        <source>Missing outputs</source>
        <translation>Missing outputs</translation>
    </message>
    <message>
        <source>, missing outputs</source>
        <translation>, missing outputs</translation>
    </message>
    <message>
        <source>None camera</source>
        <translation>No camera</translation>
    </message>
    <message>
        <source>, none camera</source>
        <translation>, no camera</translation>
    </message>
    <message>
        <source>No custom camera</source>
        <translation>No custom camera</translation>
    </message>
    <message>
        <source>, no custom camera</source>
        <translation>, no custom camera</translation>
    </message>
    <message>
        <source>No selected camera</source>
        <translation>No selected camera</translation>
    </message>
    <message>
        <source>, no selected camera</source>
        <translation>, no selected camera</translation>
    </message>
    <message>
        <source>Error render element</source>
        <translation>Render element error</translation>
    </message>
    <message>
        <source>, error render element</source>
        <translation>, render element error</translation>
    </message>
    <message>
        <source>Cannot switch layer</source>
        <translation>Cannot switch layer</translation>
    </message>
    <message>
        <source>, cannot switch layer</source>
        <translation>, cannot switch layer</translation>
    </message>
    <message>
        <source>Exist same name files</source>
        <translation>Files with the same name exist</translation>
    </message>
    <message>
        <source>, exist same name files</source>
        <translation>, files with the same name exist</translation>
    </message>
    <message>
        <source>Region rendering</source>
        <translation>Region rendering</translation>
    </message>
    <message>
        <source>, region rendering</source>
        <translation>, region rendering</translation>
    </message>
    <message>
        <source>Progressive pass and noise level is not limited in corona</source>
        <translation>Corona&apos;s progressive passes and noise level are not limited</translation>
    </message>
    <message>
        <source>, progressive pass and noise level is not limited in corona</source>
        <translation>, Corona&apos;s progressive passes and noise level are not limited</translation>
    </message>
    <message>
        <source>Missing files</source>
        <translation>Missing files</translation>
    </message>
    <message>
        <source>, missing files</source>
        <translation>, missing files</translation>
    </message>
    <message>
        <source>Scene layers error</source>
        <translation>Scene layers error</translation>
    </message>
    <message>
        <source>, scene layers error</source>
        <translation>, scene layers error</translation>
    </message>
    <message>
        <source>Russian reference File exists</source>
        <translation>A reference file has a Russian name</translation>
    </message>
    <message>
        <source>, russian reference File exists</source>
        <translation>, a reference file has a Russian name</translation>
    </message>
    <message>
        <source>Please resubmit after delete pgYetiPreRender!</source>
        <translation>Please delete pgYetiPreRender and submit again!</translation>
    </message>
    <message>
        <source>, Please resubmit after delete pgYetiPreRender!</source>
        <translation>, please delete pgYetiPreRender and submit again!</translation>
    </message>
    <message>
        <source>analysis timeout</source>
        <translation>Analysis timed out</translation>
    </message>
</context>
<context>
    <name>kiln_scene_table</name>
    <message>
        <source>Are you sure to delete those scene?</source>
        <translation>Are you sure you want to delete these scenes?</translation>
    </message>
    <message>
        <source>Are you sure to clear all scenes?</source>
        <translation>Are you sure you want to clear all scenes?</translation>
    </message>
    <message>
        <source>start analysis</source>
        <translation>Start Analysis</translation>
    </message>
    <message>
        <source>stop analysis</source>
        <translation>Stop Analysis</translation>
    </message>
    <message>
        <source>re-analysis</source>
        <translation>Reanalyse</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>commit</source>
        <translation>Commit</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>path</source>
        <translation>Open Folder</translation>
    </message>
</context>
<context>
    <name>kiln_sceneanalysis</name>
    <message>
        <source>The original project of the job does not exist, Current project is %1 , cannot submit %2 scene, please reset current project and reduplicate again!</source>
        <translation>The job&apos;s original project no longer exists. The current project, %1, cannot take a %2 scene; please choose another current project and duplicate the job again!</translation>
    </message>
    <message>
        <source>scene name cannot contain quotes.</source>
        <translation>The scene name cannot contain quotes.</translation>
    </message>
    <message>
        <source>Plugin request not json!</source>
        <translation>The plug-in request is not JSON!</translation>
    </message>
    <message>
        <source>Plugin request scene file %1 not exist!</source>
        <translation>The scene file %1 of the plug-in request does not exist!</translation>
    </message>
    <message>
        <source>Plugin request ret file %1 not exist!</source>
        <translation>The result file %1 of the plug-in request does not exist!</translation>
    </message>
    <message>
        <source>The job cannot be duplicated: %1</source>
        <translation>The job cannot be duplicated: %1</translation>
    </message>
    <message>
        <source>The job of scene %1 was not submitted. To submit it again, choose re-submit on its row of the upload page.</source>
        <translation>Scene %1 was not submitted. To submit it again, select its row on the upload page and choose &quot;Submit Again&quot;.</translation>
    </message>
    <message>
        <source>A job was not submitted. To submit it again, choose re-submit on its row of the upload page.</source>
        <translation>A job was not submitted. To submit it again, select its row on the upload page and choose &quot;Submit Again&quot;.</translation>
    </message>
</context>
<context>
    <name>kiln_scenebase</name>
    <message>
        <source>There has no project, please create the right project first!</source>
        <translation>There is no project; please create a matching project first!</translation>
    </message>
    <message>
        <source>Current project configuration is not correct!</source>
        <translation>The current project&apos;s configuration is not correct!</translation>
    </message>
    <message>
        <source>Current project is %1 , cannot submit %2 scene!</source>
        <translation>The current project, %1, cannot take a %2 scene!</translation>
    </message>
    <message>
        <source>scene name cannot contain &quot;.&quot; or &quot; &quot; at the end.</source>
        <translation>The scene name cannot end with &quot;.&quot; or &quot; &quot;.</translation>
    </message>
    <message>
        <source>scene name cannot contain Russian.</source>
        <translation>The scene name cannot contain Russian characters.</translation>
    </message>
    <message>
        <source>scene name cannot contain quotes.</source>
        <translation>The scene name cannot contain quotes.</translation>
    </message>
    <message>
        <source>scene type exception</source>
        <translation>Unknown scene type</translation>
    </message>
    <message>
        <source>script exception</source>
        <translation>Script error</translation>
    </message>
    <message>
        <source>opening</source>
        <translation>Opening</translation>
    </message>
    <message>
        <source>parsing ret file</source>
        <translation>Reading the result file</translation>
    </message>
</context>
<context>
    <name>kiln_sceneitem_widget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>param set</source>
        <translation>Parameters</translation>
    </message>
</context>
<context>
    <name>kiln_service_wait</name>
    <message>
        <source>Connection lost</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>The render farm service cannot be reached. The client tries again every %1 seconds and goes on as soon as the service answers.</source>
        <translation>The render farm service cannot be reached. The client tries again every %1 seconds and goes on as soon as the service answers.</translation>
    </message>
    <message>
        <source>Retry now</source>
        <translation>Retry now</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>kiln_setcolumn</name>
    <message>
        <source>Dialog</source>
        <translation>Select Columns</translation>
    </message>
    <message>
        <source>select column</source>
        <translation>Select Columns</translation>
    </message>
    <message>
        <source>Select the column you want to display, and drag and drop to adjust the column display order.</source>
        <translation>Select the column you want to display, and drag and drop to adjust the column display order.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kiln_speedtest</name>
    <message>
        <source>test now</source>
        <translation>Test Now</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>failed!</source>
        <translation>Failed!</translation>
    </message>
</context>
<context>
    <name>kiln_speedtestClass</name>
    <message>
        <source>Skyvane Speed Test</source>
        <translation>Skyvane Speed Test</translation>
    </message>
    <message>
        <source>SpeedTest</source>
        <translation>Speed Test</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Platform :</source>
        <translation>Platform:</translation>
    </message>
    <message>
        <source>Circuit :</source>
        <translation>Line:</translation>
    </message>
    <message>
        <source>Current platform :</source>
        <translation>Current platform:</translation>
    </message>
    <message>
        <source>Current circuit :</source>
        <translation>Current line:</translation>
    </message>
    <message>
        <source>Current speed :</source>
        <translation>Current speed:</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Test now</source>
        <translation>Test Now</translation>
    </message>
</context>
<context>
    <name>kiln_transferworker</name>
    <message>
        <source>The file %1, which keeps the analysis results still to be uploaded, was damaged. %2 of them are uploaded; the others are lost to the background transfer. The damaged file is kept as %3.</source>
        <translation>The file %1, which keeps the analysis results still to be uploaded, was damaged. %2 of them are uploaded; the others are lost to the background transfer. The damaged file is kept as %3.</translation>
    </message>
    <message>
        <source>background transfer</source>
        <translation>background transfer</translation>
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
        <translation>Low Balance</translation>
    </message>
    <message>
        <source>Please check your balance!</source>
        <translation>Please check your balance!</translation>
    </message>
    <message>
        <source>Your balance in your Orvo account is less than</source>
        <translation>The balance of your Orvo account is less than</translation>
    </message>
    <message>
        <source>. Please recharge in time in order not to affect your rendering!</source>
        <translation>. Please recharge in time so that your rendering goes on!</translation>
    </message>
    <message>
        <source>Your Orvo account is out of charge. The running frames will continue, but you still do not download the output images unless you recharge your account. The waiting frames will stop antomactically and can be started when you recharge and click &quot;Start&quot;</source>
        <translation>Your Orvo account has no balance left. Running frames go on, but you cannot download their output images until you recharge your account. Waiting frames stop automatically; start them again with &quot;Start&quot; once you have recharged.</translation>
    </message>
    <message>
        <source>your combo</source>
        <translation>Your package</translation>
    </message>
    <message>
        <source>has been used by</source>
        <translation>has used</translation>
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
        <translation>Package Used</translation>
    </message>
    <message>
        <source>Check balance</source>
        <translation>Check balance</translation>
    </message>
    <message>
        <source>Please check your balance some times!</source>
        <translation>Please check your balance from time to time!</translation>
    </message>
</context>
<context>
    <name>kiln_ui</name>
    <message>
        <source>Only completed frames will be downloaded</source>
        <translation>Only completed frames will be downloaded</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Formal render</source>
        <translation>Formal Render</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Job info</source>
        <translation>Job Info</translation>
    </message>
    <message>
        <source>Auto-download</source>
        <translation>Auto-Download</translation>
    </message>
    <message>
        <source>Repair Frame</source>
        <translation>Repair Frames</translation>
    </message>
    <message>
        <source>Set Priority</source>
        <translation>Set Priority</translation>
    </message>
    <message>
        <source>Accelerate</source>
        <translation>Accelerate</translation>
    </message>
    <message>
        <source>Parent Jobs</source>
        <translation>Parent Jobs</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation>Reset Failed</translation>
    </message>
    <message>
        <source>Frame Output</source>
        <translation>Frame Output</translation>
    </message>
    <message>
        <source>Task Log</source>
        <translation>Task Log</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>Error Info</source>
        <translation>Error Info</translation>
    </message>
    <message>
        <source>The error code %1 doesn&apos;t exist.
 If you want to know more information, please contact the administrator.</source>
        <translation>The error code %1 does not exist.
 For more information, please contact the administrator.</translation>
    </message>
    <message>
        <source>Are you sure to restart the whole job?</source>
        <translation>Are you sure you want to restart the whole job?</translation>
    </message>
    <message>
        <source>Filters:</source>
        <translation>Filters:</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>Rendering</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>kiln_ui</source>
        <translation>Render</translation>
    </message>
    <message>
        <source>search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>&lt;&lt; close</source>
        <translation>&lt;&lt; Close</translation>
    </message>
    <message>
        <source>frame</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>job info</source>
        <translation>Job Info</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>kiln_update</name>
    <message>
        <source>file download failed, please try again! error code: %1</source>
        <translation>The download failed, please try again! Error code: %1</translation>
    </message>
    <message>
        <source>file download failed, please try again! error code:%1</source>
        <translation>The download failed, please try again! Error code: %1</translation>
    </message>
</context>
<context>
    <name>kiln_updateWidget</name>
    <message>
        <source>kiln_updater</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>new version detected</source>
        <translation>A new version is available</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The installer could not be started, please try again! error code: %1</source>
        <translation>The installer could not be started, please try again! error code: %1</translation>
    </message>
</context>
<context>
    <name>kiln_userdata_guard</name>
    <message>
        <source>Your data in %1 is in use by the client in another session. Close the client there, then start it here again.</source>
        <translation>Your data in %1 is in use by the client in another session. Close the client there, then start it here again.</translation>
    </message>
    <message>
        <source>Skyvane Render Farm</source>
        <translation>Skyvane Render Farm</translation>
    </message>
    <message>
        <source>The lock file of your data, %1, cannot be used: %2. The client does not start without it, so that no two sessions use your data at once.</source>
        <translation>The lock file of your data, %1, cannot be used: %2. The client does not start without it, so that no two sessions use your data at once.</translation>
    </message>
</context>
<context>
    <name>kiln_vray_set</name>
    <message>
        <source>Single frame</source>
        <translation>Single frame</translation>
    </message>
    <message>
        <source>Multi frame</source>
        <translation>Multiple frames</translation>
    </message>
    <message>
        <source>From File</source>
        <translation>From File</translation>
    </message>
    <message>
        <source>Add to current map</source>
        <translation>Add to current map</translation>
    </message>
    <message>
        <source>Incremental add to current map</source>
        <translation>Incremental add to current map</translation>
    </message>
    <message>
        <source>Animation(prepass)</source>
        <translation>Animation (prepass)</translation>
    </message>
    <message>
        <source>Animation(rendering)</source>
        <translation>Animation (rendering)</translation>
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
        <translation>Information</translation>
    </message>
    <message>
        <source>V-Ray Settings</source>
        <translation>V-Ray Settings</translation>
    </message>
    <message>
        <source>Irradiance map</source>
        <translation>Irradiance map</translation>
    </message>
    <message>
        <source>model: </source>
        <translation>Mode: </translation>
    </message>
    <message>
        <source>scale:</source>
        <translation>Scale:</translation>
    </message>
    <message>
        <source>step:</source>
        <translation>Step:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>kiln_warning_info</name>
    <message>
        <source>terrible infos</source>
        <translation>Warnings</translation>
    </message>
    <message>
        <source>missing files</source>
        <translation>Missing Files</translation>
    </message>
    <message>
        <source>error layers</source>
        <translation>Layer Errors</translation>
    </message>
    <message>
        <source>duplicate files</source>
        <translation>Duplicate Files</translation>
    </message>
    <message>
        <source>The scene is analyzed using low-level rendering software. Please ignore this message if you confirm to use this version for analysis.</source>
        <translation>The scene was analysed with an older version of the software. Ignore this message if you mean to use this version.</translation>
    </message>
    <message>
        <source>&quot;Separate render channels&quot; must be checked and the ouput image format must be selected in order to save image automatically when VFB is used in the scene file.</source>
        <translation>&quot;Separate render channels&quot; must be checked and the output image format chosen, so that images are saved automatically when the scene uses the VFB.</translation>
    </message>
    <message>
        <source>The camera viewport was not selected when your scene file was saved. Please select the used camera through clicking parameter setting. Please ignore this message if you do not need camera!</source>
        <translation>No camera viewport was selected when the scene file was saved. Please choose the camera in the parameter settings, or ignore this message if you need no camera.</translation>
    </message>
    <message>
        <source>Block rendering is not recommended in corona. Please limit progressive pass (Pass Limit) and noise level (Noise Level) if you still want to use block rendering. Please ignore this message if you do not choose block rendering.</source>
        <translation>Block rendering is not recommended with Corona. Please limit the progressive passes (Pass Limit) and the noise level (Noise Level) if you still want to use block rendering. Ignore this message if you do not use block rendering.</translation>
    </message>
    <message>
        <source>There is russian reference file in the scene.</source>
        <translation>The scene has a reference file with a Russian name.</translation>
    </message>
    <message>
        <source>Region rendering is used in your scene file. Please ignore this message if you confirm to use block rendering.</source>
        <translation>Your scene file uses region rendering. Ignore this message if you mean to use block rendering.</translation>
    </message>
    <message>
        <source>checking duplicate file...</source>
        <translation>Checking for duplicate files...</translation>
    </message>
    <message>
        <source>copy path</source>
        <translation>Copy Path</translation>
    </message>
    <message>
        <source>kiln_warning_info</source>
        <translation>Analysis Warning</translation>
    </message>
    <message>
        <source>analysis warning</source>
        <translation>Analysis Warning</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Warm prompt: please pay attention to the following warning, ignoring the warning may lead to errors in rendering, please confirm your operation.</source>
        <translation>Note: please pay attention to the following warnings. Ignoring them may lead to errors in rendering; please confirm your operation.</translation>
    </message>
    <message>
        <source>Missing files, you can copy the above connection to find and add the appropriate file to the directory.</source>
        <translation>Files are missing: copy the paths above, find the files and add them to their folders.</translation>
    </message>
    <message>
        <source>Then click &quot;</source>
        <translation>Then click &quot;</translation>
    </message>
    <message>
        <source>re check</source>
        <translation>Check Again</translation>
    </message>
    <message>
        <source>&quot; to complete the submission.</source>
        <translation>&quot; to complete the submission.</translation>
    </message>
    <message>
        <source>Above is the wrong layer of scene, please modify the scene to ensure that the correct rendering.</source>
        <translation>The layers above have errors; please correct the scene so that it renders correctly.</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>amber field is crashed!</source>
        <translation>The render farm client crashed!</translation>
    </message>
    <message>
        <source>app crash</source>
        <translation>Client crash</translation>
    </message>
    <message>
        <source>no more memory!</source>
        <translation>Out of memory!</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged or empty; install the client again.</source>
        <translation>The settings file %1 is damaged or empty; install the client again.</translation>
    </message>
    <message>
        <source>app start</source>
        <translation>app start</translation>
    </message>
</context>
<context>
    <name>wgtConfiguration</name>
    <message>
        <source>Form</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>General Settings</translation>
    </message>
    <message>
        <source>Version Settings</source>
        <translation>Version Settings</translation>
    </message>
    <message>
        <source>Transfer Settings</source>
        <translation>Transfer Settings</translation>
    </message>
    <message>
        <source>Persion Settings</source>
        <translation>Personal Settings</translation>
    </message>
    <message>
        <source>Project Settings</source>
        <translation>Project Settings</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>show project select dialog, when drag scene into client</source>
        <translation>Choose the Project for Dropped Scenes</translation>
    </message>
    <message>
        <source>auto download</source>
        <translation>Auto Download</translation>
    </message>
    <message>
        <source>compress download</source>
        <translation>Compress Download</translation>
    </message>
    <message>
        <source>houdini calculate</source>
        <translation>Houdini Simulation</translation>
    </message>
    <message>
        <source>set argument</source>
        <translation>set argument</translation>
    </message>
    <message>
        <source>compress scene</source>
        <translation>Compress Scene</translation>
    </message>
    <message>
        <source>upload scene only</source>
        <translation>Upload Scene File Only</translation>
    </message>
    <message>
        <source>prereander</source>
        <translation>Enable Pre-Render</translation>
    </message>
    <message>
        <source>The pre rendered frame priority rendering</source>
        <translation>Render the pre-render frames first</translation>
    </message>
    <message>
        <source>reanalysis</source>
        <translation>Reanalysis</translation>
    </message>
    <message>
        <source>Merge layers</source>
        <translation>Merge Layers</translation>
    </message>
    <message>
        <source>if you set arguments for scene, it will not use default camera</source>
        <translation>With parameters set for a scene, its default camera is not used</translation>
    </message>
    <message>
        <source>Clarisse Merge layers</source>
        <translation>Merge Clarisse Layers</translation>
    </message>
    <message>
        <source>scene file version missing warning</source>
        <translation>Warn When the Scene Version Is Missing</translation>
    </message>
    <message>
        <source>stop commit when anaysis faild</source>
        <translation>Stop commit when analysis failed</translation>
    </message>
    <message>
        <source>3ds Max package mode</source>
        <translation>3ds Max Package Mode</translation>
    </message>
    <message>
        <source>Project mode</source>
        <translation>Project Mode</translation>
    </message>
    <message>
        <source>Archive mode</source>
        <translation>Archive Mode</translation>
    </message>
    <message>
        <source>Append download path</source>
        <translation>Append download path</translation>
    </message>
    <message>
        <source>Auto fail when analysis timeout</source>
        <translation>Fail After Analysis Timeout</translation>
    </message>
    <message>
        <source>time </source>
        <translation>time </translation>
    </message>
    <message>
        <source>*Set between 30 and 300 </source>
        <translation>*Set between 30 and 300 </translation>
    </message>
    <message>
        <source>render timeout</source>
        <translation>Render Timeout</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>*Set between 1 and 9000</source>
        <translation>*Set between 1 and 9000</translation>
    </message>
    <message>
        <source>warnning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>stop task</source>
        <translation>Stop Task</translation>
    </message>
    <message>
        <source>Remind me when my balance is less than</source>
        <translation>Remind me when my balance is less than</translation>
    </message>
    <message>
        <source>yuan </source>
        <translation>CNY </translation>
    </message>
    <message>
        <source>Enable clipboard submit</source>
        <translation>Enable Clipboard Submit</translation>
    </message>
    <message>
        <source>default download path</source>
        <translation>Default Download Path</translation>
    </message>
    <message>
        <source>analysis cache path</source>
        <translation>Analysis Cache Path</translation>
    </message>
    <message>
        <source>node</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>plugin install</source>
        <translation>Install Plug-ins</translation>
    </message>
    <message>
        <source>Transfer methods available: FTP and TARN. TARN is a transfer solution of our own design; by a large number of test results, it can raise the speed 3 to 5 times in some Internet environments.</source>
        <translation>Transfer methods available: FTP and TARN. TARN is our own transfer method; in many tests it was 3 to 5 times faster on some networks.</translation>
    </message>
    <message>
        <source>Transfer Type：</source>
        <translation>Transfer Type:</translation>
    </message>
    <message>
        <source>TransferLine:</source>
        <translation>Transfer Line:</translation>
    </message>
    <message>
        <source>Upload Settings</source>
        <translation>Upload Settings</translation>
    </message>
    <message>
        <source>Download Settings</source>
        <translation>Download Settings</translation>
    </message>
    <message>
        <source>fair</source>
        <translation>Fair</translation>
    </message>
    <message>
        <source>fixed</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>Target Speed</source>
        <translation>Target Speed</translation>
    </message>
    <message>
        <source>Mbps</source>
        <translation>Mbps</translation>
    </message>
    <message>
        <source>Maximum target </source>
        <translation>Maximum target </translation>
    </message>
    <message>
        <source>Maximum target speed</source>
        <translation>Maximum target speed</translation>
    </message>
    <message>
        <source>Maximum target speed: 5120 KB/s</source>
        <translation>Maximum target speed: 5120 KB/s</translation>
    </message>
    <message>
        <source>If you need to modify the parameter to Constant Speed Mode,please contact our technical support. Modify without permission may slow down the speed.</source>
        <translation>To switch to constant speed mode, please contact our technical support. Changing it on your own may slow the transfer down.</translation>
    </message>
    <message>
        <source>cencal the foler named &quot;Job_Sence name&quot;when download</source>
        <translation>Do Not Create a &quot;Job_Scene name&quot; Folder When Downloading</translation>
    </message>
    <message>
        <source>*no have Sence Level Folder</source>
        <translation>*No scene-level folder</translation>
    </message>
    <message>
        <source>Render Sence Monitor Path</source>
        <translation>Monitored Scene Folders</translation>
    </message>
    <message>
        <source>Add Monitor path</source>
        <translation>Add Monitored Folder</translation>
    </message>
    <message>
        <source>Camera List</source>
        <translation>Camera List</translation>
    </message>
    <message>
        <source>Add Camera</source>
        <translation>Add Camera</translation>
    </message>
    <message>
        <source>item list</source>
        <translation>Project List</translation>
    </message>
    <message>
        <source>add item</source>
        <translation>Add Project</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation>Choose a folder</translation>
    </message>
</context>
<context>
    <name>wgtLoading</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Loading</translation>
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
    <message>
        <source>First page</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Last page</translation>
    </message>
</context>
<context>
    <name>wgtProject</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>cur-project : </source>
        <translation>Current project: </translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>Choose the project</source>
        <translation>Choose the project</translation>
    </message>
</context>
<context>
    <name>wgtSceneAnalysis</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>restart</source>
        <translation>Reanalyse</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>commit</source>
        <translation>Commit</translation>
    </message>
    <message>
        <source>priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>wgtSelectProj</name>
    <message>
        <source>Form</source>
        <translation>Select Project</translation>
    </message>
    <message>
        <source>Select Project</source>
        <translation>Select Project</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Current Project:</source>
        <translation>Current Project:</translation>
    </message>
    <message>
        <source>Please select:</source>
        <translation>Please select:</translation>
    </message>
    <message>
        <source>SoftVersion:</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <source>Project NodePool:</source>
        <translation>Node pool:</translation>
    </message>
    <message>
        <source>Don&apos;t prompt me again.</source>
        <translation>Don&apos;t prompt me again.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>widget_login</name>
    <message>
        <source>kiln_amfclient_login</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>input password</source>
        <translation>Password</translation>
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
        <translation>Log In</translation>
    </message>
    <message>
        <source>Register now</source>
        <translation>Register Now</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>Forgot Password</translation>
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
