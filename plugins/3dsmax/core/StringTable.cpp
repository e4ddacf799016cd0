#include "StringTable.h"

#include <map>
#include <mutex>

namespace orvo {
namespace {

// The Chinese table of the plug-in. Texts that end in blanks keep them: they belong to the text.
const std::map<int, std::wstring>& builtInTable()
{
    static const std::map<int, std::wstring> table = {
        {1, L"kiln rendering"},
        {2, L"kiln_rendering"},
        {3, L"kiln_3dsmax"},
        {6, L"立即渲染"},
        {8, L"JPG"},
        {9, L"TGA"},
        {10, L"BMP"},
        {11, L"IFF"},
        {12, L"关于我们"},
        {13, L"Skyvane 渲染农场 3ds Max 插件 (V1.3.5)"},
        {15, L"Amber Field Rendering"},
        {20, L"CIN"},
        {21, L"DDS"},
        {22, L"EPS"},
        {23, L"EXR"},
        {24, L"HDR"},
        {25, L"RLA"},
        {26, L"RPF"},
        {27, L"SGI"},
        {28, L"TIF"},
        {29, L"PNG"},
        {30, L"Skyvane 渲染农场"},
        {31, L"Skyvane 渲染"},
        {32, L"相机名称"},
        {33, L"图像高度"},
        {34, L"图像宽度"},
        {35, L"帧序号"},
        {36, L"图像格式"},
        {37, L"场景分析失败！        "},
        {38, L"相机名称不能有特殊字符，请修改后重新提交！        "},
        {39, L"开始帧的值不能小于0，请修改后重新提交！        "},
        {40, L"结束帧的值不能小于0，请修改后重新提交！        "},
        {41, L"图像帧的值不能小于0，请修改后重新提交！        "},
        {42, L"生成场景分析文件失败！"},
        {43, L"信息发送失败，请先确认是否已经登录客户端！        "},
        {44, L"接收客户端返回信息失败！        "},
        {45, L"提交成功"},
        {46, L"提交版本与客户端设置版本不匹配！        "},
        {47, L"当前项目不是效果图项目！        "},
        {48, L"场景文件不存在！        "},
        {49, L"失败"},
        {50, L"场景文件前缀错误，请确认文件格式        "},
        {51, L"场景文件已经存在"},
        {52, L"发生未知的错误，请重启客户端并重新提交        "},
        {53, L"客户端返回信息错误"},
        {54, L"客户端当前项目不是max项目,请重新设置        "},
        {55, L"场景分析结果文件不存在        "},
        {56, L"场景分析结果文件解析失败        "},
        {57, L"1"},
        {58,
         L"当前版本(1.3.5)太低，请更新插件，步骤如下：关闭所有运行的3dsMax软件；点击客户端【设置】页面里【版本设置】"
         L"选项卡上的【安装效果图插件】按钮        "},
        {59, L"场景内未找到摄像机，是否渲染默认视口？        "},
        {60, L"丢失文件："},
        {61, L"重名文件："},
        {62, L"-----------------------------------------------丢失文件-----------------------------------------------"},
        {63, L"-----------------------------------------------重名文件-----------------------------------------------"},
        {64, L"修改作业名称失败，请确认作业文件是否已经存在"},
        {66, L"图像名称"},
        {67, L"这些字符(\\/:*?<>\"|)不能作为图像名称!"},
        {68, L"警告"},
        {69, L"输出图像名称不能为空！        "},
        {70, L"请您尽量不要在输出图像名称首尾添加空格符号！        "},
        {71, L"输出图像名字太长，这样可能会导致渲染任务不能完成！        "},
        {72, L"没有选择相机！继续提交请按确定，否则请按取消！        "},
        {73, L"Corona渲染器不建议使用分块渲染。如果使用分块，请限制渲染次数(Pass Limit)和噪点级别(Noise "
             L"Level)。如果您没有选择分块渲染，请忽略本提示。        "},
        {74, L"未限制 Corona 的渲染次数,时间和噪点级别，请修改后重新提交！        "},
        {75, L"您的文件使用了区域渲染。如果您确认要使用区域渲染，请忽略本提示。"},
        {76, L"区域渲染和分块渲染不能同时进行！"},
        {77, L"使用Vray帧缓存（VFB）时，需要在场景文件内勾选“分离渲染通道”(Separate render "
             L"channels)并选择好输出图片格式，才能自动保存出渲染通道/元素。"},
        {78, L"-----------------------------------------------严重警告-----------------------------------------------"},
        {79, L"场景名中含有非法字符！        "},
        {80, L"贴图文件中含有非法字符！        "},
        {81,
         L"请检查插件是否正常安装：关闭所有运行的3dsMax软件；点击客户端【设置】页面里【版本设置】选项卡上的【安装效果"
         L"图插件】按钮        "},
        {82, L"相机名称不能以“.”或空格结尾，请修改后重新提交        "},
        {83, L"全景模式"},
        {84, L"是"},
        {85, L"否"},
        {86, L"4小时以上的大图才推荐使用极速模式!        "},
        {87, L"未限制渲染次数(Pass Limit)和噪点级别(Noise Level)的Corona渲染不推荐使用分块,可能有色差问题!        "},
        {88, L"场景打包失败，请检查7-Zip是否正常安装！        "},
    };
    return table;
}

std::mutex overridesMutex;
std::map<int, std::wstring>& overrides()
{
    static std::map<int, std::wstring> map;
    return map;
}

} // namespace

const wchar_t* stringFromTable(int id)
{
    {
        std::lock_guard<std::mutex> lock(overridesMutex);
        const auto it = overrides().find(id);
        if (it != overrides().end())
            return it->second.c_str();
    }
    const auto& table = builtInTable();
    const auto it = table.find(id);
    return it == table.end() ? nullptr : it->second.c_str();
}

std::wstring tableText(int id)
{
    const wchar_t* text = stringFromTable(id);
    return text ? std::wstring(text) : std::wstring();
}

unsigned languageMarker()
{
    return tableText(strings::LanguageMarker) == L"0" ? 1033u : 1u;
}

void overrideTableString(int id, const std::wstring& text)
{
    std::lock_guard<std::mutex> lock(overridesMutex);
    if (text.empty())
        overrides().erase(id);
    else
        overrides()[id] = text;
}

} // namespace orvo
