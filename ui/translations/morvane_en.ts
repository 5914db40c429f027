<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AboutTexts</name>
    <message>
        <source>联系: Morvane 开发组</source>
        <translation>Contact: the Morvane developers</translation>
    </message>
</context>
<context>
    <name>ExportTexts</name>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>WGS 84 经纬度 (EPSG:4326)</source>
        <translation>WGS 84 latitude/longitude (EPSG:4326)</translation>
    </message>
    <message>
        <source>飞行区域的 UTM 带 (WGS 84)</source>
        <translation>The flight area&apos;s UTM zone (WGS 84)</translation>
    </message>
    <message>
        <source>其他 EPSG 代码</source>
        <translation>Another EPSG code</translation>
    </message>
    <message>
        <source>例如 32647</source>
        <translation>for example 32647</translation>
    </message>
    <message>
        <source>含姿态角 (飞机的姿态，不是相机的)</source>
        <translation>With attitude angles (the aircraft&apos;s, not the camera&apos;s)</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>高程基准</source>
        <translation>Height datum</translation>
    </message>
    <message>
        <source>坐标系</source>
        <translation>Coordinate system</translation>
    </message>
    <message>
        <source>EPSG 代码</source>
        <translation>EPSG code</translation>
    </message>
    <message>
        <source>精度</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>；Pix4D 文件只在含姿态角时写入精度</source>
        <translation>; a Pix4D file holds the accuracy only with the attitude angles</translation>
    </message>
    <message>
        <source>给定：水平 %1 米，垂直 %2 米</source>
        <translation>given: horizontal %1 m, vertical %2 m</translation>
    </message>
    <message>
        <source>日志的 GPA 消息 (HAcc, VAcc)：%1/%2 张照片</source>
        <translation>the log&apos;s GPA messages (HAcc, VAcc): %1/%2 photos</translation>
    </message>
    <message>
        <source>PPK 事件的 sdn、sde、sdu：%1/%2 张照片</source>
        <translation>the PPK events&apos; sdn, sde, sdu: %1/%2 photos</translation>
    </message>
    <message>
        <source>无 (日志里没有 GPA 精度)</source>
        <translation>none (the log has no GPA accuracy)</translation>
    </message>
    <message>
        <source>无 (触发点附近没有 GPA 消息)</source>
        <translation>none (no GPA message near the triggers)</translation>
    </message>
    <message>
        <source>椭球高 (WGS 84)</source>
        <translation>Ellipsoidal height (WGS 84)</translation>
    </message>
    <message>
        <source>相对起飞点</source>
        <translation>Relative to take-off</translation>
    </message>
    <message>
        <source>海拔 (EGM96)</source>
        <translation>Above sea level (EGM96)</translation>
    </message>
</context>
<context>
    <name>FlightCheckTexts</name>
    <message>
        <source>核对飞行</source>
        <translation>Flight check</translation>
    </message>
    <message>
        <source>读取照片 %v/%m</source>
        <translation>Reading photos %v/%m</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>载入PPK事件…</source>
        <translation>Load PPK events…</translation>
    </message>
    <message>
        <source>以PPK解算的事件(RTKLIB .pos)作触发点再核对：位置、精度取自事件</source>
        <translation>Check again with a PPK solution&apos;s events (RTKLIB .pos) as the triggers: positions and accuracies from the events</translation>
    </message>
    <message>
        <source>按时间配对</source>
        <translation>Pair by time</translation>
    </message>
    <message>
        <source>按时间把照片和触发行配对，替换文本框的内容(未配对的行略去)</source>
        <translation>Pair the photos with the trigger lines by time and replace the text area&apos;s content (unpaired lines are left out)</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>导出摄影测量软件可导入的文件</source>
        <translation>Export a file that photogrammetry software can import</translation>
    </message>
    <message>
        <source>写入照片…</source>
        <translation>Geotag photos…</translation>
    </message>
    <message>
        <source>把每张配对照片的位置和时间写入它的副本或照片本身(EXIF GPS)</source>
        <translation>Write the position and time of each paired photo into a copy of it or into the photo itself (EXIF GPS)</translation>
    </message>
    <message>
        <source>撤销写入</source>
        <translation>Undo geotagging</translation>
    </message>
    <message>
        <source>按日志把就地写入的照片逐字节恢复原样</source>
        <translation>Restore the photos geotagged in place byte for byte, from the journal</translation>
    </message>
    <message>
        <source>已选用</source>
        <translation>Chosen</translation>
    </message>
    <message>
        <source>选用</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>文本框已不是快速读取时的内容: 按时间配对取快速读取时的行，文本框中的修改不计入。</source>
        <translation>The text area no longer holds what the fast read left: Pair by time takes the lines of the fast read, the edits in the text area do not count.</translation>
    </message>
    <message>
        <source>已按时间配对 %1 行，略去 %2 行未配对的触发行。</source>
        <translation>Paired %1 lines by time; left out %2 unpaired trigger lines.</translation>
    </message>
    <message>
        <source>已导出 %1 张照片的位置到 %2 (高程：%3；坐标系：%4；精度：%5)</source>
        <translation>Exported the positions of %1 photos to %2 (heights: %3; coordinate system: %4; accuracy: %5)</translation>
    </message>
    <message>
        <source>未写入</source>
        <translation>not written</translation>
    </message>
    <message>
        <source>已就地写入 %1 张照片。</source>
        <translation>Geotagged %1 photos in place.</translation>
    </message>
    <message>
        <source>已写入 %1 张照片的副本。</source>
        <translation>Wrote geotagged copies of %1 photos.</translation>
    </message>
    <message>
        <source>写入照片</source>
        <translation>Geotag photos</translation>
    </message>
    <message>
        <source>写入照片 %v/%m</source>
        <translation>Geotagging photos %v/%m</translation>
    </message>
    <message>
        <source>已恢复 %1 张照片。</source>
        <translation>Restored %1 photos.</translation>
    </message>
    <message>
        <source>时钟偏差 %1</source>
        <translation>Clock offset %1</translation>
    </message>
    <message>
        <source>配对 %1</source>
        <translation>Paired %1</translation>
    </message>
    <message>
        <source>未配对: %1</source>
        <translation>Unpaired: %1</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>时钟偏差不能确定: 仅凭时间无法区分下面两种配对，请选用一种，然后才能配对或导出。</source>
        <translation>The clock offset is uncertain: the times alone cannot tell the pairings below apart. Choose one before pairing or exporting.</translation>
    </message>
    <message>
        <source>候选 %1</source>
        <translation>Candidate %1</translation>
    </message>
    <message>
        <source>第%1行</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>(无照片)</source>
        <translation>(no photo)</translation>
    </message>
    <message>
        <source>(无触发)</source>
        <translation>(no trigger)</translation>
    </message>
    <message>
        <source>照片 %1</source>
        <translation>Photos %1</translation>
    </message>
    <message>
        <source>触发 %1</source>
        <translation>Triggers %1</translation>
    </message>
    <message>
        <source>不确定 %1</source>
        <translation>Uncertain %1</translation>
    </message>
    <message>
        <source>漂移 %1 ppm</source>
        <translation>Drift %1 ppm</translation>
    </message>
    <message>
        <source>最大残差 %1 s</source>
        <translation>Largest residual %1 s</translation>
    </message>
    <message>
        <source>无GPS时间的触发 %1</source>
        <translation>Triggers without GPS time %1</translation>
    </message>
    <message>
        <source>相机 %1 (共 %2)</source>
        <translation>Camera %1 (of %2)</translation>
    </message>
    <message>
        <source>照片</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>照片时间 (相机)</source>
        <translation>Photo time (camera)</translation>
    </message>
    <message>
        <source>照片时间 (UTC)</source>
        <translation>Photo time (UTC)</translation>
    </message>
    <message>
        <source>触发行</source>
        <translation>Trigger line</translation>
    </message>
    <message>
        <source>触发时间 (UTC)</source>
        <translation>Trigger time (UTC)</translation>
    </message>
    <message>
        <source>残差 (s)</source>
        <translation>Residual (s)</translation>
    </message>
    <message>
        <source>(无时间)</source>
        <translation>(no time)</translation>
    </message>
    <message>
        <source>(无触发位置)</source>
        <translation>(no trigger positions)</translation>
    </message>
    <message>
        <source>起点</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>PPK 事件 (*.pos *.txt *.csv)</source>
        <translation>PPK events (*.pos *.txt *.csv)</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>核对：选择照片文件夹</source>
        <translation>Check: choose the photos&apos; folder</translation>
    </message>
    <message>
        <source>载入PPK事件</source>
        <translation>Load PPK events</translation>
    </message>
    <message>
        <source>核对：选择PPK事件文件</source>
        <translation>Check: choose the PPK event file</translation>
    </message>
    <message>
        <source>PPK事件 %1：%2 个，取固定解</source>
        <translation>PPK events %1: %2, fixed solutions taken</translation>
    </message>
    <message>
        <source>，%1 个低于固定解未配对</source>
        <translation>, %1 below a fixed solution not paired</translation>
    </message>
    <message>
        <source>；与日志触发行比对：%1 行未被接收机标记，%2 个事件无触发行</source>
        <translation>; against the log&apos;s trigger lines: %1 lines not marked by the receiver, %2 events without a trigger line</translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
    </message>
    <message>
        <source>触发</source>
        <translation>Trigger</translation>
    </message>
</context>
<context>
    <name>GeotagTexts</name>
    <message>
        <source>写入照片: 副本的文件夹</source>
        <translation>Geotag photos: the folder for the copies</translation>
    </message>
    <message>
        <source>  纬度 %1  经度 %2  高度 %3  %4 UTC</source>
        <translation>  latitude %1  longitude %2  height %3  %4 UTC</translation>
    </message>
    <message>
        <source>  跳过: </source>
        <translation>  skipped: </translation>
    </message>
    <message>
        <source>  未写入: </source>
        <translation>  not written: </translation>
    </message>
    <message>
        <source>写入照片</source>
        <translation>Geotag photos</translation>
    </message>
    <message>
        <source>写入副本(选择一个文件夹，原照片不变)</source>
        <translation>Write copies (choose a folder; the original photos stay as they are)</translation>
    </message>
    <message>
        <source>就地写入照片本身(记录日志，可以撤销写入)</source>
        <translation>Write into the photos themselves (with a journal; Undo geotagging restores them)</translation>
    </message>
    <message>
        <source>位置：WGS 84 经纬度，海拔 (EGM96)。水平精度 (GPSHPositioningError)：%1</source>
        <translation>Positions: WGS 84 latitude/longitude, height above sea level (EGM96). Horizontal accuracy (GPSHPositioningError): %1</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>继续…</source>
        <translation>Continue…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>将把 %1 张照片的位置就地写入照片本身；跳过 %2 张。日志保存每张照片原来的 EXIF 段，撤销写入可以逐字节恢复。</source>
        <translation>The positions of %1 photos will be written into the photos themselves; %2 skipped. A journal keeps each photo&apos;s original EXIF segment, so that Undo geotagging can restore it byte for byte.</translation>
    </message>
    <message>
        <source>将把 %1 张照片的位置写入副本，放在 %2；跳过 %3 张。原照片只读不写。</source>
        <translation>The positions of %1 photos will be written into copies in %2; %3 skipped. The original photos are only read.</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>已就地写入 %1 张照片。</source>
        <translation>Geotagged %1 photos in place.</translation>
    </message>
    <message>
        <source>已写入 %1 张照片的副本到 %2。</source>
        <translation>Wrote geotagged copies of %1 photos to %2.</translation>
    </message>
    <message>
        <source>已取消: 写入的副本都是完整的。</source>
        <translation>Cancelled: every copy written is complete.</translation>
    </message>
    <message>
        <source>已停止: </source>
        <translation>Stopped: </translation>
    </message>
    <message>
        <source>未写入 %1 张:</source>
        <translation>Not written: %1</translation>
    </message>
    <message>
        <source>…另有 %1 张</source>
        <translation>…and %1 more</translation>
    </message>
    <message>
        <source>已恢复 %1 张照片。</source>
        <translation>Restored %1 photos.</translation>
    </message>
    <message>
        <source>未动 %1 张(日志保留它们):</source>
        <translation>Left alone: %1 (the journal keeps them)</translation>
    </message>
</context>
<context>
    <name>MainWindowTexts</name>
    <message>
        <source>【Morvane】无人机照片POS数据处理 V1.2</source>
        <translation>[Morvane] Drone Photo POS Processing V1.2</translation>
    </message>
    <message>
        <source>系统处理参数设置(保存在P_Morvane.INI文件内)</source>
        <translation>Processing settings (kept in the file P_Morvane.INI)</translation>
    </message>
    <message>
        <source>关于本系统</source>
        <translation>About this program</translation>
    </message>
    <message>
        <source>快速读取</source>
        <translation>Fast read</translation>
    </message>
    <message>
        <source>快速读取以右边输入框内容为关键词的内容行</source>
        <translation>Read the lines that begin with the keyword in the box on the right</translation>
    </message>
    <message>
        <source>提取POS</source>
        <translation>Extract POS</translation>
    </message>
    <message>
        <source>按照参数设置的要求提取数据项(可在右侧设置按钮改变)</source>
        <translation>Extract the fields chosen in the settings (the settings button on the right changes them)</translation>
    </message>
    <message>
        <source>加照片</source>
        <translation>Add photos</translation>
    </message>
    <message>
        <source>如下所显示的POS数据和该目录下的照片进行一一对应(请确保POS点数量和照片数量一致)</source>
        <translation>Pair the POS lines below one to one with the photos of the log&apos;s folder (make sure there are as many POS lines as photos)</translation>
    </message>
    <message>
        <source>存盘</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>当前显示内容以文本文件格式存盘</source>
        <translation>Save the text shown as a text file</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>当前显示内容另存为文本文件, 默认存在日志文件的目录下 (Ctrl+Shift+S)</source>
        <translation>Save the text shown as a text file of your choice, by default in the log&apos;s folder (Ctrl+Shift+S)</translation>
    </message>
    <message>
        <source>核对</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>按时间核对照片和触发行: 看漏拍、地面照片，按时间配对，导出 (Ctrl+K)</source>
        <translation>Check the photos against the trigger lines by time: missed shots, photos on the ground, pairing by time, export (Ctrl+K)</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>停止正在运行的命令, 文本保持原样 (Esc)</source>
        <translation>Stop the command that runs; the text stays as it was (Esc)</translation>
    </message>
    <message>
        <source>数据提取</source>
        <translation>Extract data</translation>
    </message>
    <message>
        <source>日志文件</source>
        <translation>Log file</translation>
    </message>
    <message>
        <source>选择日志文件,日志文件和图片文件在同一个目录下</source>
        <translation>Choose the log file; the log and the photos are in the same folder</translation>
    </message>
    <message>
        <source>读取CAM</source>
        <translation>Read CAM</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>SetupTexts</name>
    <message>
        <source>参数设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>字段 %1</source>
        <translation>Field %1</translation>
    </message>
    <message>
        <source>存盘</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>按名称选位置姿态</source>
        <translation>Tick by name</translation>
    </message>
    <message>
        <source>字段 %1: %2</source>
        <translation>Field %1: %2</translation>
    </message>
    <message>
        <source>按日志的 FMT 行勾选 Lat, Lng, Alt, Roll, Pitch, Yaw 所在字段的框（R, P, Y 算作 Roll, Pitch, Yaw），其他框不勾选</source>
        <translation>Tick the boxes of the fields that hold Lat, Lng, Alt, Roll, Pitch, Yaw by the log&apos;s FMT line (R, P, Y count as Roll, Pitch, Yaw); the other boxes are cleared</translation>
    </message>
    <message>
        <source>日志中没有 %1 的 FMT 行，不知道哪一列是哪个值</source>
        <translation>The log has no FMT line for %1: which column holds which value is unknown</translation>
    </message>
    <message>
        <source>预览：样例行（工作文本中没有以 %1 开头的行）。</source>
        <translation>Preview: the sample line (no line of the working text begins with %1).</translation>
    </message>
    <message>
        <source>预览：工作文本中第一个以 %1 开头的行。</source>
        <translation>Preview: the first line of the working text that begins with %1.</translation>
    </message>
</context>
</TS>
