<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CommandNames</name>
    <message>
        <source>目标上报时间读取</source>
        <translation>Target report time read</translation>
    </message>
    <message>
        <source>目标上报时间设置</source>
        <translation>Target report time write</translation>
    </message>
    <message>
        <source>统计上报时间读取</source>
        <translation>Statistics report time read</translation>
    </message>
    <message>
        <source>统计上报时间设置</source>
        <translation>Statistics report time write</translation>
    </message>
    <message>
        <source>心跳上报时间读取</source>
        <translation>Heartbeat time read</translation>
    </message>
    <message>
        <source>心跳上报时间设置</source>
        <translation>Heartbeat time write</translation>
    </message>
    <message>
        <source>灵敏度设置</source>
        <translation>Sensitivity write</translation>
    </message>
    <message>
        <source>灵敏度读取</source>
        <translation>Sensitivity read</translation>
    </message>
    <message>
        <source>区域读取</source>
        <translation>Area read</translation>
    </message>
    <message>
        <source>区域设置</source>
        <translation>Area write</translation>
    </message>
    <message>
        <source>profileCfg读取</source>
        <translation>profileCfg read</translation>
    </message>
    <message>
        <source>profileCfg设置</source>
        <translation>profileCfg write</translation>
    </message>
    <message>
        <source>cfarCfg读取</source>
        <translation>cfarCfg read</translation>
    </message>
    <message>
        <source>cfarCfg设置</source>
        <translation>cfarCfg write</translation>
    </message>
    <message>
        <source>frameCfg读取</source>
        <translation>frameCfg read</translation>
    </message>
    <message>
        <source>frameCfg设置</source>
        <translation>frameCfg write</translation>
    </message>
    <message>
        <source>模糊宽度读取</source>
        <translation>Line width read</translation>
    </message>
    <message>
        <source>模糊宽度设置</source>
        <translation>Line width write</translation>
    </message>
    <message>
        <source>停止输出</source>
        <translation>Stop output</translation>
    </message>
    <message>
        <source>开始输出</source>
        <translation>Start output</translation>
    </message>
    <message>
        <source>升级指令</source>
        <translation>Upgrade command</translation>
    </message>
    <message>
        <source>参数保存</source>
        <translation>Save parameters</translation>
    </message>
    <message>
        <source>保存出厂值</source>
        <translation>Save factory values</translation>
    </message>
    <message>
        <source>重启雷达</source>
        <translation>Restart radar</translation>
    </message>
    <message>
        <source>wifi恢复</source>
        <translation>WiFi restore</translation>
    </message>
    <message>
        <source>恢复出厂值</source>
        <translation>Restore factory values</translation>
    </message>
    <message>
        <source>重置射频</source>
        <translation>RF reset</translation>
    </message>
    <message>
        <source>区域清除</source>
        <translation>Area clear</translation>
    </message>
    <message>
        <source>所有区域清除</source>
        <translation>Clear all areas</translation>
    </message>
    <message>
        <source>获取版本</source>
        <translation>Get version</translation>
    </message>
    <message>
        <source>指令</source>
        <translation>Command </translation>
    </message>
</context>
<context>
    <name>ConfigReview</name>
    <message>
        <source>已核对</source>
        <translation>Verified</translation>
    </message>
    <message>
        <source>无需写入</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>被拒绝</source>
        <translation>Refused</translation>
    </message>
    <message>
        <source>未写入</source>
        <translation>Not written</translation>
    </message>
    <message>
        <source>读回不符</source>
        <translation>Read back differs</translation>
    </message>
    <message>
        <source>操作错误</source>
        <translation>Operation error</translation>
    </message>
    <message>
        <source>通讯口未打开</source>
        <translation>No link is open</translation>
    </message>
    <message>
        <source>上一次配置读写尚未结束</source>
        <translation>The previous configuration read or write has not ended yet</translation>
    </message>
    <message>
        <source>配置读写失败</source>
        <translation>Configuration transfer failed</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>配置已保存</source>
        <translation>Configuration saved</translation>
    </message>
    <message>
        <source>配置保存失败</source>
        <translation>Saving the configuration failed</translation>
    </message>
    <message>
        <source>配置文件错误</source>
        <translation>Configuration file error</translation>
    </message>
</context>
<context>
    <name>ConsoleStatusBar</name>
    <message>
        <source>设备：</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>目标包：</source>
        <translation>Targets:</translation>
    </message>
    <message>
        <source>统计包：</source>
        <translation>Stats:</translation>
    </message>
    <message>
        <source>心跳包：</source>
        <translation>Beats:</translation>
    </message>
    <message>
        <source>总包：</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>正在通讯的雷达：雷达地址 @ 雷达一端的地址（TCP客户端为雷达的IP与端口，TCP服务器为所选客户端，UDP为所选对端，串口为串口名）。
左侧“设备”栏显示的是本机一端。</source>
        <translation>The radar being talked to: radar address @ the radar&apos;s end of the link (for a TCP client the radar&apos;s IP and port, for a TCP server the chosen client, for UDP the chosen peer, for a serial link the port name).
The &quot;Device&quot; field on the left names this computer&apos;s end.</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>恢复WiFi</source>
        <translation>Restore WiFi</translation>
    </message>
    <message>
        <source>重启雷达</source>
        <translation>Restart radar</translation>
    </message>
    <message>
        <source>雷达%1 @ %2</source>
        <translation>Radar %1 @ %2</translation>
    </message>
</context>
<context>
    <name>CountLabels</name>
    <message>
        <source>逆时针: %1 
<byte value="xd"/>顺时针: %2</source>
        <translation>Anticlockwise: %1 
<byte value="xd"/>Clockwise: %2</translation>
    </message>
</context>
<context>
    <name>CountsChartView</name>
    <message>
        <source>%1
时间：%2
计数：%3</source>
        <translation>%1
Time: %2
Count: %3</translation>
    </message>
</context>
<context>
    <name>CountsModel</name>
    <message>
        <source>区域%1</source>
        <translation>Area %1</translation>
    </message>
    <message>
        <source>线%1 逆时针</source>
        <translation>Line %1 anticlockwise</translation>
    </message>
    <message>
        <source>线%1 顺时针</source>
        <translation>Line %1 clockwise</translation>
    </message>
    <message>
        <source>雷达%1 %2</source>
        <translation>Radar %1 %2</translation>
    </message>
</context>
<context>
    <name>CountsPanel</name>
    <message>
        <source>计数曲线</source>
        <translation>Count curves</translation>
    </message>
    <message>
        <source>跟随最近10分钟</source>
        <translation>Follow the last 10 minutes</translation>
    </message>
    <message>
        <source>滚轮缩放时间轴，拖动平移；双击曲线或按此按钮回到最近10分钟</source>
        <translation>Wheel zooms the time axis, dragging pans; double-click the curves or press this button to return to the last 10 minutes</translation>
    </message>
    <message>
        <source>计数曲线 · %1</source>
        <translation>Counts · %1</translation>
    </message>
</context>
<context>
    <name>DebugReporter</name>
    <message>
        <source>生成调试报告</source>
        <translation>Debug report</translation>
    </message>
    <message>
        <source>调试报告.html</source>
        <translation>debug-report.html</translation>
    </message>
    <message>
        <source>调试报告(*.html)</source>
        <translation>Debug report (*.html)</translation>
    </message>
    <message>
        <source>调试报告已保存：</source>
        <translation>Debug report saved: </translation>
    </message>
    <message>
        <source>调试报告生成失败</source>
        <translation>Debug report failed</translation>
    </message>
    <message>
        <source>调试报告信息</source>
        <translation>Debug report details</translation>
    </message>
    <message>
        <source>现场</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>客户</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>工程师</source>
        <translation>Engineer</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>网口</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>本地主机</source>
        <translation>Local host</translation>
    </message>
    <message>
        <source>协议类型</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>本地主机ip</source>
        <translation>Local IP</translation>
    </message>
    <message>
        <source>本地主机port</source>
        <translation>Local port</translation>
    </message>
    <message>
        <source>远程主机</source>
        <translation>Remote host</translation>
    </message>
    <message>
        <source>远程主机ip</source>
        <translation>Remote IP</translation>
    </message>
    <message>
        <source>远程主机port</source>
        <translation>Remote port</translation>
    </message>
    <message>
        <source>雷达地址</source>
        <translation>Radar address</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>DialogConfigDiff</name>
    <message>
        <source>配置差异</source>
        <translation>Configuration differences</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>雷达</source>
        <translation>Radar</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>写入雷达</source>
        <translation>Write to radar</translation>
    </message>
    <message>
        <source>保存到雷达</source>
        <translation>Save in radar</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>DialogParm</name>
    <message>
        <source>雷达参数设置</source>
        <translation>Radar parameters</translation>
    </message>
    <message>
        <source> 参数设置</source>
        <translation> Parameters</translation>
    </message>
    <message>
        <source>进入设置模式</source>
        <translation>Enter setting mode</translation>
    </message>
    <message>
        <source>绘制区域</source>
        <translation>Draw area</translation>
    </message>
    <message>
        <source>当前区域编号：</source>
        <translation>Area number:</translation>
    </message>
    <message>
        <source>绘制触发线</source>
        <translation>Draw line</translation>
    </message>
    <message>
        <source>进入绘图模式</source>
        <translation>Enter plot mode</translation>
    </message>
    <message>
        <source>删除当前区域/触发线</source>
        <translation>Delete this area/line</translation>
    </message>
    <message>
        <source>调整坐标点</source>
        <translation>Adjust points</translation>
    </message>
    <message>
        <source>移动步长：</source>
        <translation>Step:</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>左移</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>右移</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>点1</source>
        <translation>Point 1</translation>
    </message>
    <message>
        <source>点2</source>
        <translation>Point 2</translation>
    </message>
    <message>
        <source>点3</source>
        <translation>Point 3</translation>
    </message>
    <message>
        <source>点4</source>
        <translation>Point 4</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>模糊宽度(dm)：</source>
        <translation>Line width (dm):</translation>
    </message>
    <message>
        <source>设置雷达区域</source>
        <translation>Write area to radar</translation>
    </message>
    <message>
        <source>上报时间</source>
        <translation>Report times</translation>
    </message>
    <message>
        <source>目标上报时间</source>
        <translation>Target report time</translation>
    </message>
    <message>
        <source>统计上报时间</source>
        <translation>Statistics report time</translation>
    </message>
    <message>
        <source>雷达心跳时间</source>
        <translation>Heartbeat time</translation>
    </message>
    <message>
        <source> 雷达参数</source>
        <translation> Radar parameters</translation>
    </message>
    <message>
        <source>灵敏度：</source>
        <translation>Sensitivity:</translation>
    </message>
    <message>
        <source> 数据接收</source>
        <translation> Received data</translation>
    </message>
    <message>
        <source>十六进制显示</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source> 字符串显示</source>
        <translation> Text</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>指令发送窗</source>
        <translation>Command window</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>获取版本</source>
        <translation>Get version</translation>
    </message>
    <message>
        <source>保存参数</source>
        <translation>Save parameters</translation>
    </message>
    <message>
        <source>恢复出厂值</source>
        <translation>Restore factory values</translation>
    </message>
    <message>
        <source>重置射频参数</source>
        <translation>Reset RF parameters</translation>
    </message>
    <message>
        <source>保存配置…</source>
        <translation>Save configuration…</translation>
    </message>
    <message>
        <source>载入配置…</source>
        <translation>Load configuration…</translation>
    </message>
    <message>
        <source>命令结果</source>
        <translation>Command results</translation>
    </message>
</context>
<context>
    <name>DialogSerial</name>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>串口     ：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>波特率：</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>校验位：</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>数据位：</source>
        <translation>Data bits:</translation>
    </message>
    <message>
        <source>停止位：</source>
        <translation>Stop bits:</translation>
    </message>
    <message>
        <source>雷达地址：</source>
        <translation>Radar address:</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
</context>
<context>
    <name>DialogWalkTest</name>
    <message>
        <source>计数验证</source>
        <translation>Walk test</translation>
    </message>
    <message>
        <source>计数对象</source>
        <translation>Counted line or area</translation>
    </message>
    <message>
        <source>雷达计数：—</source>
        <translation>Radar counts: —</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>手动计数（按钮或键盘 ← / →）</source>
        <translation>Manual count (buttons or keys ← / →)</translation>
    </message>
    <message>
        <source>逆时针</source>
        <translation>Anticlockwise</translation>
    </message>
    <message>
        <source>顺时针</source>
        <translation>Clockwise</translation>
    </message>
    <message>
        <source>手动</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>雷达</source>
        <translation>Radar</translation>
    </message>
    <message>
        <source>差值</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>准确率</source>
        <translation>Accuracy</translation>
    </message>
</context>
<context>
    <name>LinkHealth</name>
    <message>
        <source>报告/秒:%1 CRC:%2 重同步:%3</source>
        <translation>%1/s CRC:%2 Resync:%3</translation>
    </message>
    <message>
        <source> 重连:%1</source>
        <translation> Reconn:%1</translation>
    </message>
    <message>
        <source>链路状态，每秒更新；“清空”或打开新的链路时归零。
报告/秒：最近一秒解出的目标、统计和心跳报告数。
CRC错误：收到帧头后因校验不符（或长度字段损坏）而丢弃的帧数。
重同步：跳过不属于任何帧的字节后才找到下一帧的次数。
重连：TCP客户端的连接或串口设备断开后自动重新连接的次数。</source>
        <translation>Link health, updated every second; back to zero with &quot;Clear&quot; or a new link.
Reports/s (first figure): target, statistics and heartbeat reports decoded in the last second.
CRC: frames dropped after their header for a bad checksum (or a damaged length field).
Resync: times the next frame was found only after skipping bytes that belonged to no frame.
Reconn: times a TCP client connection or a serial device was reconnected by itself after it broke.</translation>
    </message>
    <message>
        <source>
最近一次重连：%1</source>
        <translation>
Last reconnection: %1</translation>
    </message>
</context>
<context>
    <name>LinkStateView</name>
    <message>
        <source>  地址:</source>
        <translation>  Address:</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
</context>
<context>
    <name>LiveView</name>
    <message>
        <source>区域统计信息</source>
        <translation>Area counts</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>人员监测雷达调试软件</source>
        <translation>People-Monitoring Radar Console</translation>
    </message>
    <message>
        <source>可视化</source>
        <translation>View</translation>
    </message>
    <message>
        <source>区域统计信息</source>
        <translation>Area counts</translation>
    </message>
    <message>
        <source>区域0</source>
        <translation>Area 0</translation>
    </message>
    <message>
        <source>区域1</source>
        <translation>Area 1</translation>
    </message>
    <message>
        <source>区域2</source>
        <translation>Area 2</translation>
    </message>
    <message>
        <source>区域3</source>
        <translation>Area 3</translation>
    </message>
    <message>
        <source>区域4</source>
        <translation>Area 4</translation>
    </message>
    <message>
        <source>区域5</source>
        <translation>Area 5</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>网口</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>可视化选项</source>
        <translation>Plot options</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>计数曲线</source>
        <translation>Count curves</translation>
    </message>
    <message>
        <source>计数验证</source>
        <translation>Walk test</translation>
    </message>
    <message>
        <source>生成调试报告…</source>
        <translation>Debug report…</translation>
    </message>
    <message>
        <source>导出记录…</source>
        <translation>Export run…</translation>
    </message>
</context>
<context>
    <name>OutcomeReporter</name>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>区域清除成功</source>
        <translation>Area cleared</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Write failed</translation>
    </message>
    <message>
        <source>区域清除失败</source>
        <translation>Clearing the area failed</translation>
    </message>
    <message>
        <source>所有区域清除成功</source>
        <translation>All areas cleared</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>参数已保存</source>
        <translation>Parameters saved</translation>
    </message>
    <message>
        <source>参数保存失败</source>
        <translation>Saving the parameters failed</translation>
    </message>
    <message>
        <source>保存出厂值成功</source>
        <translation>Factory values saved</translation>
    </message>
    <message>
        <source>保存出厂值失败</source>
        <translation>Saving the factory values failed</translation>
    </message>
    <message>
        <source>重启雷达成功</source>
        <translation>Radar restarted</translation>
    </message>
    <message>
        <source>重启雷达失败</source>
        <translation>Restarting the radar failed</translation>
    </message>
    <message>
        <source>wifi已恢复</source>
        <translation>WiFi restored</translation>
    </message>
    <message>
        <source>wifi恢复失败</source>
        <translation>Restoring WiFi failed</translation>
    </message>
    <message>
        <source>恢复出厂值成功</source>
        <translation>Factory values restored</translation>
    </message>
    <message>
        <source>恢复出厂值失败</source>
        <translation>Restoring the factory values failed</translation>
    </message>
    <message>
        <source>重置射频成功</source>
        <translation>RF parameters reset</translation>
    </message>
    <message>
        <source>重置射频失败</source>
        <translation>Resetting the RF parameters failed</translation>
    </message>
    <message>
        <source>成功
</source>
        <translation> succeeded
</translation>
    </message>
    <message>
        <source>失败</source>
        <comment>after a command&apos;s name</comment>
        <translation> failed</translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>: no answer</translation>
    </message>
    <message>
        <source>进入设置模式</source>
        <translation>Enter setting mode</translation>
    </message>
    <message>
        <source>退出设置模式</source>
        <translation>Leave setting mode</translation>
    </message>
</context>
<context>
    <name>Plot_Option</name>
    <message>
        <source>绘图选项</source>
        <translation>Plot options</translation>
    </message>
    <message>
        <source>图形选项</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>X轴范围：</source>
        <translation>X range:</translation>
    </message>
    <message>
        <source>Y轴范围：</source>
        <translation>Y range:</translation>
    </message>
    <message>
        <source>显示区域</source>
        <translation>Show areas</translation>
    </message>
    <message>
        <source>显示附加信息</source>
        <translation>Show details</translation>
    </message>
    <message>
        <source>显示区域编号</source>
        <translation>Show area numbers</translation>
    </message>
    <message>
        <source>x轴镜像</source>
        <translation>Mirror x</translation>
    </message>
    <message>
        <source>y轴镜像</source>
        <translation>Mirror y</translation>
    </message>
    <message>
        <source>区域功能</source>
        <translation>Areas</translation>
    </message>
    <message>
        <source>当前区域编号：</source>
        <translation>Area number:</translation>
    </message>
    <message>
        <source>清空单个统计</source>
        <translation>Clear this count</translation>
    </message>
    <message>
        <source>清空所有统计</source>
        <translation>Clear all counts</translation>
    </message>
</context>
<context>
    <name>QmyDialogConfigDiff</name>
    <message>
        <source>文件：</source>
        <translation>File: </translation>
    </message>
    <message>
        <source>雷达与文件一致</source>
        <translation>The radar matches the file</translation>
    </message>
    <message>
        <source>已写入 %1 项，已核对 %2 项，被拒绝 %3 项</source>
        <translation>Written: %1, verified: %2, refused: %3</translation>
    </message>
</context>
<context>
    <name>QmyDialogSerial</name>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>打开失败</source>
        <translation>Open failed</translation>
    </message>
    <message>
        <source>串口打开失败，请检查串口是否存在、是否被占用</source>
        <translation>The serial port did not open: check that it exists and that no other program uses it</translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation>Serial device disconnected</translation>
    </message>
</context>
<context>
    <name>QmyDialogUpgrade</name>
    <message>
        <source>！！！升级失败：连接已断开！！！</source>
        <translation>!!! Upgrade failed: the connection was lost !!!</translation>
    </message>
    <message>
        <source>选择升级文件</source>
        <translation>Choose firmware file</translation>
    </message>
    <message>
        <source>二进制文件(*.bin)</source>
        <translation>Binary files (*.bin)</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>文件打开失败</source>
        <translation>The file could not be opened</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>是否确定升级</source>
        <translation>Upgrade the radar now?</translation>
    </message>
    <message>
        <source>与雷达握手中，请等待...</source>
        <translation>Waiting for the radar to answer...</translation>
    </message>
    <message>
        <source>！！！升级已取消！！！</source>
        <translation>!!! Upgrade cancelled !!!</translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>升级指令已发送</source>
        <translation>Upgrade command sent</translation>
    </message>
    <message>
        <source>！！！升级结束！！！</source>
        <translation>!!! Upgrade finished !!!</translation>
    </message>
    <message>
        <source>！！！升级失败：雷达拒绝了升级指令！！！</source>
        <translation>!!! Upgrade failed: the radar refused the upgrade command !!!</translation>
    </message>
</context>
<context>
    <name>QmyNetPortDialog</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>打开失败</source>
        <translation>Open failed</translation>
    </message>
    <message>
        <source>建立连接失败，请检查设备连接、IP设置、以及端口号是否被占用</source>
        <translation>The connection failed: check the device&apos;s connection, the IP settings and that the port is not in use</translation>
    </message>
</context>
<context>
    <name>QmyParmDialog</name>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>点%1</source>
        <translation>Point %1</translation>
    </message>
    <message>
        <source>四边形区域自相交，无法设置，请重新输入坐标点</source>
        <translation>The quadrilateral crosses itself and cannot be written: enter its points again</translation>
    </message>
    <message>
        <source>点数小于2，无法设置触发线，请重新绘制</source>
        <translation>Fewer than 2 points: the line cannot be written; draw it again</translation>
    </message>
    <message>
        <source>点数小于4，无法设置四边形区域，请重新绘制</source>
        <translation>Fewer than 4 points: the area cannot be written; draw it again</translation>
    </message>
    <message>
        <source>点数大于2，无法设置触发线，请重新绘制</source>
        <translation>More than 2 points: the line cannot be written; draw it again</translation>
    </message>
    <message>
        <source>设置雷达区域</source>
        <translation>Write area to radar</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>在图表范围之外，仍要写入吗？</source>
        <translation> lie off the chart. Write anyway?</translation>
    </message>
    <message>
        <source>点%1超出范围（-3276.8 至 3276.7 米），无法设置，请重新绘制</source>
        <translation>Point %1 is out of range (-3276.8 to 3276.7 m) and cannot be written; draw it again</translation>
    </message>
    <message>
        <source>雷达配置(*.json)</source>
        <translation>Radar configurations (*.json)</translation>
    </message>
    <message>
        <source>保存配置</source>
        <translation>Save configuration</translation>
    </message>
    <message>
        <source>载入配置</source>
        <translation>Load configuration</translation>
    </message>
    <message>
        <source>退出设置模式</source>
        <translation>Leave setting mode</translation>
    </message>
    <message>
        <source>进入设置模式</source>
        <translation>Enter setting mode</translation>
    </message>
    <message>
        <source>退出绘图模式</source>
        <translation>Leave plot mode</translation>
    </message>
    <message>
        <source>进入绘图模式</source>
        <translation>Enter plot mode</translation>
    </message>
    <message>
        <source>操作错误</source>
        <translation>Operation error</translation>
    </message>
    <message>
        <source>通讯口未打开</source>
        <translation>No link is open</translation>
    </message>
    <message>
        <source>恢复出厂值</source>
        <translation>Restore factory values</translation>
    </message>
    <message>
        <source>是否重置恢复出厂值</source>
        <translation>Restore the radar&apos;s factory values?</translation>
    </message>
    <message>
        <source>参数有误请，重新设置</source>
        <translation>Invalid parameter: set it again</translation>
    </message>
    <message>
        <source>绘图模式在“绘制区域”页上</source>
        <translation>Plot mode is on the page “Draw area”</translation>
    </message>
    <message>
        <source>绘图模式只能在设置模式中使用：请先点击“进入设置模式”</source>
        <translation>Plot mode works only in setting mode: click “Enter setting mode” first</translation>
    </message>
    <message>
        <source>固件版本：%1</source>
        <translation>Firmware version: %1</translation>
    </message>
</context>
<context>
    <name>RadarChooser</name>
    <message>
        <source>雷达%1  %2/秒</source>
        <translation>Radar %1  %2/s</translation>
    </message>
    <message>
        <source>链路上报告的雷达，色块为其轨迹的颜色，后为每秒报告数。
选中的雷达接收所有命令，目标表、区域计数和计数曲线显示它的数据；选择另一台雷达不会关闭链路。</source>
        <translation>The radars reporting on the link; the swatch is the colour of their tracks, then their reports per second.
The chosen radar receives every command, and the target table, the area counts and the counts panel show its data; choosing another radar keeps the link open.</translation>
    </message>
</context>
<context>
    <name>RadarCommands</name>
    <message>
        <source>操作错误</source>
        <translation>Operation error</translation>
    </message>
    <message>
        <source>通讯口未打开</source>
        <translation>No link is open</translation>
    </message>
    <message>
        <source>重启雷达</source>
        <translation>Restart radar</translation>
    </message>
    <message>
        <source>是否重启雷达</source>
        <translation>Restart the radar?</translation>
    </message>
    <message>
        <source>恢复WiFi</source>
        <translation>Restore WiFi</translation>
    </message>
    <message>
        <source>是否恢复WiFi</source>
        <translation>Restore the radar&apos;s WiFi?</translation>
    </message>
</context>
<context>
    <name>RadarConfig</name>
    <message>
        <source>目标上报时间</source>
        <translation>Target report time</translation>
    </message>
    <message>
        <source>统计上报时间</source>
        <translation>Statistics report time</translation>
    </message>
    <message>
        <source>雷达心跳时间</source>
        <translation>Heartbeat time</translation>
    </message>
    <message>
        <source>灵敏度</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>区域/触发线 %1</source>
        <translation>Area/line %1</translation>
    </message>
</context>
<context>
    <name>RadarsOnLink</name>
    <message>
        <source>雷达%1</source>
        <translation>Radar %1</translation>
    </message>
</context>
<context>
    <name>RunExporter</name>
    <message>
        <source>导出失败</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>没有正在记录的文件</source>
        <translation>No run is being recorded</translation>
    </message>
    <message>
        <source>导出记录</source>
        <translation>Export run</translation>
    </message>
    <message>
        <source>导出完成</source>
        <translation>Export done</translation>
    </message>
    <message>
        <source>已导出到 %1：
%2</source>
        <translation>Exported to %1:
%2</translation>
    </message>
    <message>
        <source>无法读取记录文件：%1</source>
        <translation>Cannot read the run file: %1</translation>
    </message>
    <message>
        <source>无法写入目录 %1：%2</source>
        <translation>Cannot write to the directory %1: %2</translation>
    </message>
    <message>
        <source>%1 已存在，未覆盖</source>
        <translation>%1 already exists and was not overwritten</translation>
    </message>
    <message>
        <source>写入 %1 失败：%2</source>
        <translation>Writing %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>SerialLink</name>
    <message>
        <source>串口:</source>
        <translation>Serial:</translation>
    </message>
    <message>
        <source>  波特率:</source>
        <translation>  Baud:</translation>
    </message>
</context>
<context>
    <name>SiteRadarList</name>
    <message>
        <source>雷达</source>
        <translation>Radar</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>报告/秒</source>
        <translation>Reports/s</translation>
    </message>
    <message>
        <source>人数</source>
        <translation>People</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>Areas</translation>
    </message>
    <message>
        <source>触发线</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>online</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>offline</translation>
    </message>
</context>
<context>
    <name>SiteWindow</name>
    <message>
        <source>%1: 线%2  %3 / %4</source>
        <translation>%1: line %2  %3 / %4</translation>
    </message>
    <message>
        <source>%1: 区域%2  %3</source>
        <translation>%1: area %2  %3</translation>
    </message>
    <message>
        <source>站点视图</source>
        <translation>Site view</translation>
    </message>
    <message>
        <source>保存站点</source>
        <translation>Save site</translation>
    </message>
    <message>
        <source>无法打开站点文件 %1：%2</source>
        <translation>Cannot open the site file %1: %2</translation>
    </message>
    <message>
        <source>站点文件 (*.json)</source>
        <translation>Site files (*.json)</translation>
    </message>
    <message>
        <source>雷达位置</source>
        <translation>Radar pose</translation>
    </message>
    <message>
        <source>x (米)：</source>
        <translation>x (m):</translation>
    </message>
    <message>
        <source>y (米)：</source>
        <translation>y (m):</translation>
    </message>
    <message>
        <source>朝向 (度)：</source>
        <translation>Heading (°):</translation>
    </message>
    <message>
        <source>镜像安装</source>
        <translation>Mounted mirrored</translation>
    </message>
    <message>
        <source>区域与触发线</source>
        <translation>Areas and lines</translation>
    </message>
    <message>
        <source>绘制区域</source>
        <translation>Draw area</translation>
    </message>
    <message>
        <source>绘制触发线</source>
        <translation>Draw line</translation>
    </message>
    <message>
        <source>在平面图上绘制</source>
        <translation>Draw on the plan</translation>
    </message>
    <message>
        <source>当前区域编号：</source>
        <translation>Area number:</translation>
    </message>
    <message>
        <source>模糊宽度(dm)：</source>
        <translation>Line width (dm):</translation>
    </message>
    <message>
        <source>站点文件未保存：%1</source>
        <translation>The site file was not saved: %1</translation>
    </message>
    <message>
        <source>站点已保存：%1</source>
        <translation>Site saved: %1</translation>
    </message>
    <message>
        <source>%1：连接未打开，无法写入区域</source>
        <translation>%1: the link is not open, the area cannot be written</translation>
    </message>
    <message>
        <source>%1：区域已写入</source>
        <translation>%1: area written</translation>
    </message>
    <message>
        <source>%1：区域未写入</source>
        <translation>%1: area not written</translation>
    </message>
    <message>
        <source>生成调试报告…</source>
        <translation>Debug report…</translation>
    </message>
</context>
<context>
    <name>StatusWarnings</name>
    <message>
        <source>记录暂停：磁盘空间不足</source>
        <translation>Recording paused: disk space low</translation>
    </message>
    <message>
        <source>工作目录所在磁盘的可用空间不足 4 GiB，目标包与统计包未被记录</source>
        <translation>The disk of the working directory has less than 4 GiB free: target and statistics reports are not recorded</translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation>Serial device disconnected</translation>
    </message>
</context>
<context>
    <name>UpgradeProgress</name>
    <message>
        <source>%1%  已发送 %2 / %3 字节  %4</source>
        <translation>%1%  sent %2 / %3 bytes  %4</translation>
    </message>
    <message>
        <source>剩余约 %1 秒</source>
        <translation>about %1 s left</translation>
    </message>
    <message>
        <source>剩余时间计算中</source>
        <translation>estimating the time left</translation>
    </message>
</context>
<context>
    <name>Upgrade_Dialog</name>
    <message>
        <source>固件升级窗口</source>
        <translation>Firmware upgrade</translation>
    </message>
    <message>
        <source>选择升级文件</source>
        <translation>Choose firmware file</translation>
    </message>
    <message>
        <source>开始升级</source>
        <translation>Start upgrade</translation>
    </message>
</context>
<context>
    <name>WalkZone</name>
    <message>
        <source>线%1</source>
        <translation>Line %1</translation>
    </message>
    <message>
        <source>区域%1</source>
        <translation>Area %1</translation>
    </message>
    <message>
        <source>雷达%1 %2</source>
        <translation>Radar %1 %2</translation>
    </message>
    <message>
        <source>逆时针</source>
        <translation>Anticlockwise</translation>
    </message>
    <message>
        <source>进入</source>
        <translation>Entering</translation>
    </message>
    <message>
        <source>顺时针</source>
        <translation>Clockwise</translation>
    </message>
    <message>
        <source>离开</source>
        <translation>Leaving</translation>
    </message>
</context>
<context>
    <name>WallLayer</name>
    <message>
        <source>线%1</source>
        <translation>Line %1</translation>
    </message>
    <message>
        <source>区域%1</source>
        <translation>Area %1</translation>
    </message>
</context>
<context>
    <name>Ymodem</name>
    <message>
        <source>错误:文件不存在</source>
        <translation>Error: the file does not exist</translation>
    </message>
    <message>
        <source>错误:文件打开失败</source>
        <translation>Error: the file could not be opened</translation>
    </message>
    <message>
        <source>！！！升级失败：雷达无应答！！！</source>
        <translation>!!! Upgrade failed: the radar does not answer !!!</translation>
    </message>
    <message>
        <source>！！！升级失败：雷达取消了升级！！！</source>
        <translation>!!! Upgrade failed: the radar cancelled the upgrade !!!</translation>
    </message>
    <message>
        <source>！！！升级失败：数据块多次被拒收！！！</source>
        <translation>!!! Upgrade failed: the radar refused a block too often !!!</translation>
    </message>
    <message>
        <source>！！！设备烧录程序中，雷达请勿断电！！！</source>
        <translation>!!! The radar is writing the firmware: keep its power on !!!</translation>
    </message>
</context>
<context>
    <name>myDialogWalkTest</name>
    <message>
        <source>雷达计数：—</source>
        <translation>Radar counts: —</translation>
    </message>
    <message>
        <source>雷达计数：逆时针 %1，顺时针 %2</source>
        <translation>Radar counts: anticlockwise %1, clockwise %2</translation>
    </message>
    <message>
        <source>雷达计数：区域人数 %1</source>
        <translation>Radar counts: people in the area %1</translation>
    </message>
    <message>
        <source>连接已断开，计数验证已结束</source>
        <translation>The link closed: the walk test has ended</translation>
    </message>
</context>
<context>
    <name>myMainWindow</name>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>
版本 </source>
        <translation>
Version </translation>
    </message>
    <message>
        <source></source>
        <translation></translation>
    </message>
    <message>
        <source>目标包:</source>
        <translation>Targets:</translation>
    </message>
    <message>
        <source>统计包:</source>
        <translation>Stats:</translation>
    </message>
    <message>
        <source>心跳包:</source>
        <translation>Beats:</translation>
    </message>
    <message>
        <source>总包:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>延迟时间为：%1 ms</source>
        <translation>Delay: %1 ms</translation>
    </message>
    <message>
        <source>正在升级，关闭将中止升级。是否关闭？</source>
        <translation>An upgrade is running; closing stops it. Close anyway?</translation>
    </message>
</context>
</TS>
