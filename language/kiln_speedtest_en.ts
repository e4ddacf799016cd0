<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
    <name>QObject</name>
    <message>
        <source>platform:</source>
        <translation>Platform:</translation>
    </message>
    <message>
        <source>Circuit:</source>
        <translation>Line:</translation>
    </message>
    <message>
        <source>current platform:</source>
        <translation>Current platform:</translation>
    </message>
    <message>
        <source>current circuit:</source>
        <translation>Current line:</translation>
    </message>
    <message>
        <source>current speed:</source>
        <translation>Current speed:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
</context>
<context>
    <name>kiln_speedtest</name>
    <message>
        <source>test now</source>
        <translation>Test now</translation>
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
</TS>
