/*
 * Keeps the report's words in one table, each key with its Chinese and its English text, and looks
 * them up in the language the ReportTexts object was made with. A text with %1, %2 and so on is a
 * pattern that comes back unfilled, for the caller to complete with arg(). The numbers therefore
 * have to mean the same in both languages, even where the word order differs: in "lineCrossings",
 * %1 is the anticlockwise count in either text.
 */
#include "reportTexts.h"

#include <cstring>

namespace {

// Keys starting "t_" are the template's; the others are put together by the code.
const ReportTexts::Entry kEntries[] = {
    {"t_lang", "zh-CN", "en"},
    {"t_report", "调试报告", "Commissioning report"},
    {"t_runFile", "运行记录：", "Run file: "},
    {"t_generated", "　生成于", ", written"},
    {"t_site", "现场", "Site"},
    {"t_customer", "客户", "Customer"},
    {"t_engineer", "工程师", "Engineer"},
    {"t_run", "运行", "Run"},
    {"t_start", "开始", "Start"},
    {"t_end", "结束", "End"},
    {"t_radars", "雷达", "Radars"},
    {"t_address", "地址", "Address"},
    {"t_firmware", "固件版本", "Firmware"},
    {"t_config", "配置", "Configuration"},
    {"t_cannotRead", "无法读取：", "Cannot be read: "},
    {"t_partial",
     "部分参数未读取：运行中尚无应答告知的参数标为“未读取”，示意图不画未读取的区域与触发线",
     "Some parameters were not read: those no answer had told during the run are marked \"not "
     "read\", and the picture leaves out the areas and lines not read"},
    {"t_targetsTime", "目标上报时间", "Target report period"},
    {"t_statisticsTime", "统计上报时间", "Statistics report period"},
    {"t_heartbeatTime", "雷达心跳时间", "Heartbeat period"},
    {"t_sensitivity", "灵敏度", "Sensitivity"},
    {"t_number", "编号", "Number"},
    {"t_kind", "类型", "Type"},
    {"t_points", "坐标点 (m)", "Points (m)"},
    {"t_width", "模糊宽度(dm)", "Width (dm)"},
    {"t_plan", "区域与触发线示意图", "Areas and lines"},
    {"t_counts", "计数曲线", "Counts over time"},
    {"t_walkTests", "计数验证", "Walk tests"},
    {"t_radar", "雷达", "Radar"},
    {"t_object", "对象", "Object"},
    {"t_direction", "方向", "Direction"},
    {"t_manual", "人工计数", "By hand"},
    {"t_radarCount", "雷达计数", "By radar"},
    {"t_difference", "差值", "Difference"},
    {"t_accuracy", "准确率", "Accuracy"},
    {"t_health", "链路状态", "Link health"},
    {"t_reports", "上报包数", "Reports"},
    {"t_crcFailures", "CRC 校验失败", "CRC failures"},
    {"t_resyncs", "重新同步", "Resyncs"},
    {"t_reconnections", "重新连接", "Reconnections"},
    {"t_asOf", "截至", "As of"},
    {"t_notRecorded", "未记录", "not recorded"},
    {"t_siteName", "站点名称", "Site name"},
    {"t_siteFile", "站点文件", "Site file"},
    {"t_name", "名称", "Name"},
    {"t_link", "链路", "Link"},
    {"t_position", "位置 (m)", "Position (m)"},
    {"t_heading", "朝向 (°)", "Heading (°)"},
    {"t_mirror", "镜像", "Mirrored"},
    {"t_sitePlan", "站点平面图：各雷达及其区域与触发线，按比例画在站点坐标中",
     "Site plan: the radars with their areas and lines, at scale in the site's coordinates"},
    {"notRead", "未读取", "not read"},
    {"area", "区域", "area"},
    {"line", "触发线", "line"},
    {"none", "无", "none"},
    {"areaNumber", "区域%1", "Area %1"},
    {"lineNumber", "线%1", "Line %1"},
    {"radarLabel", "雷达", "radar"},
    {"plotTitle", "雷达 %1 · %2", "Radar %1 · %2"},
    {"anticlockwise", "逆时针", "anticlockwise"},
    {"clockwise", "顺时针", "clockwise"},
    {"entering", "进入", "entering"},
    {"leaving", "离开", "leaving"},
    {"count", "计数", "count"},
    {"lastCount", "最终计数：%1", "Last count: %1"},
    {"lineCrossings", "运行期间穿越：逆时针 %1，顺时针 %2（雷达累计：逆时针 %3，顺时针 %4）",
     "Crossings during the run: anticlockwise %1, clockwise %2 (radar's totals: anticlockwise "
     "%3, clockwise %4)"},
    {"clears", "；计数清空 %1 次（图中竖线“清空”）",
     "; counts cleared %1 times (upright lines \"cleared\")"},
    {"resets", "；计数器另有 %1 次归零（雷达重启，图中竖线“归零”），此后从新值继续计",
     "; the counter fell back %1 more times (radar restarted; upright lines \"reset\"), counted "
     "on from the new value"},
    {"clearMark", "清空", "cleared"},
    {"resetMark", "归零", "reset"},
    {"reduced", "（共 %1 个计数变化点，图中按时间分段保留各段最小值与最大值，共 %2 点）",
     " (%1 changes in all; the plot keeps the lowest and highest of each span of time, %2 "
     "points)"},
    {"recordedConfig", "雷达 %1 于 %2 读取的配置", "Configuration of radar %1 read at %2"},
    {"fileConfig", "配置文件 %1", "Configuration file %1"},
    {"yes", "是", "yes"},
    {"no", "否", "no"},
    {"noPlan", "站点文件未给出平面图", "The site file gives no plan"},
    {"planUnreadable", "平面图无法读取：%1", "The plan image cannot be read: %1"},
    {"consoleConfig", "控制台最后读取的雷达 %1 配置",
     "Configuration of radar %1 last read by the console"},
};

} // namespace

// Searches the table from the top, so the first of two entries with the same key would hide the
// second. For "areaNumber" in English the result is "Area %1", which arg(3) makes "Area 3".
QString ReportTexts::operator()(const char* key) const {
    for (const Entry& entry : kEntries) {
        // The keys are compared by their characters, since equal literals in different source
        // files need not share an address. A language other than English gets the Chinese text.
        // Both are stored as UTF-8 and must be decoded as such.
        if (std::strcmp(entry.key, key) == 0)
            return QString::fromUtf8(language_ == Language::English ? entry.english
                                                                    : entry.chinese);
    }
    // qFatal ends the process, so no value has to be returned here. A key renamed in the table but
    // not where it is used shows up only when that text is asked for, not when compiling.
    qFatal("the report has no text named %s", key);
}

// Hands out a copy of the table in both languages, whatever language an object was made with. Only
// the pointers are copied; they point to string literals, which live as long as the program, so
// the entries stay valid however long the caller keeps them.
QVector<ReportTexts::Entry> ReportTexts::entries() {
    return QVector<Entry>(std::begin(kEntries), std::end(kEntries));
}
