<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
    <name>QObject</name>
    <message>
        <source>platform:</source>
        <translation>平台：</translation>
    </message>
    <message>
        <source>Circuit:</source>
        <translation>线路：</translation>
    </message>
    <message>
        <source>current platform:</source>
        <translation>当前平台：</translation>
    </message>
    <message>
        <source>current circuit:</source>
        <translation>当前线路：</translation>
    </message>
    <message>
        <source>current speed:</source>
        <translation>当前速度：</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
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
</TS>
