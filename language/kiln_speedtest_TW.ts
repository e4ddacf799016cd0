<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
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
    <name>QObject</name>
    <message>
        <source>platform:</source>
        <translation>平臺：</translation>
    </message>
    <message>
        <source>Circuit:</source>
        <translation>線路：</translation>
    </message>
    <message>
        <source>current platform:</source>
        <translation>當前平臺：</translation>
    </message>
    <message>
        <source>current circuit:</source>
        <translation>當前線路：</translation>
    </message>
    <message>
        <source>current speed:</source>
        <translation>當前速度：</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上傳</translation>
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
</TS>
