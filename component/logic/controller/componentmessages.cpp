/*
 * Turns a MessageId into a ready Message by looking it up in one static table of English and
 * Chinese texts, titles, icons and buttons. The table is built on the first lookup and lives for
 * the rest of the program. componentMessage picks the language by its flag, fills the %1
 * placeholder when given an argument, and copies the rest of the entry unchanged. Entries that
 * name no icon or buttons fall back to Information and Ok.
 */
#include "componentmessages.h"

#include <map>

namespace tarnix {
namespace {

// A title of nullptr means the box has no title of its own.
struct MessageText {
    // Text of the box in English; it may hold %1, which componentMessage fills only when it gets a
    // non-null argument.
    const char* english;
    // Text in Chinese, chosen when english is false; each entry's two texts carry the same %1
    // placeholders, so one argument serves both languages.
    const char* chinese;
    // Title for the English box; the two titles of an entry are independent, so a box can have a
    // title in one language and not the other, as IncrementSigned shows with a null English title
    // beside a Chinese one.
    const char* englishTitle;
    // Chinese title; it need not match the English one in form, as SpeedFromList pairs an empty
    // English title with a Chinese one.
    const char* chineseTitle;
    // Information unless an entry says otherwise; entries such as ConnectionFailed and the
    // travel-limit warnings name MessageIcon::None explicitly, and SoftLimit, IncrementSigned and
    // TargetSigned name Warning.
    MessageIcon icon = MessageIcon::Information;
    // Ok unless an entry says otherwise: RotaryHasZeroQuestion, SetZeroQuestion and
    // CancelZeroQuestion ask with YesNo and ReturnAfterHomingQuestion with YesNoCancel.
    MessageButtons buttons = MessageButtons::Ok;
};

// Builds the table on the first call only, as a function-local static whose concurrent first
// initialisation the language serialises; the returned reference stays valid until the program
// ends.
const std::map<MessageId, MessageText>& messageTable()
{
    // Every MessageId has exactly one entry. A key listed twice would keep only its first entry,
    // since the map's list constructor skips a key already present, so a duplicated id would
    // silently show the earlier text.
    static const std::map<MessageId, MessageText> table{
        {MessageId::IndexRange,
         {"Index must be an integer from 0 to %1.", "Index只能是0到%1之间的整数！", "", ""}},
        {MessageId::ObjectTypeRange,
         {"The intObjectType must be an integer from 0 to 4.", "intObjectType参数必须是0、1、2、3、4中的整数！", "", ""}},
        {MessageId::TravelNeedsLowHigh,
         {"Please set up the negative travel range and positive travel range by functiong SetNegativeTravelRange "
          "and SetPositiveTravelRange for goniometer stage which has been set zero position.",
          "已设置参考零位的角位移台请使用SetLowTravel 和 SetHighTravel设置其行程", "", ""}},
        {MessageId::TravelRotary,
         {"Travel range is not available for rotary stage.", "电动旋转台不可设置行程！。", "", ""}},
        {MessageId::ZeroPositionFirst, {"Please set up zero position firstly.", "请先设置参考零点。", "", ""}},
        {MessageId::GoniometerOnlyFunction,
         {"This function is only available for goniometer stage.", "仅限角位移台可设置零位。", "", ""}},
        {MessageId::SpeedNumberRange,
         {"The intNumber must be an integer from 0 to 255.", "参数intNumber必须是0到255的整数!", "", ""}},
        {MessageId::ConnectionFailed,
         {"Unable to connect to serial port %1.", "无法与串口 %1通讯!", "Information", "信息", MessageIcon::None}},
        {MessageId::SpeedFromList,
         {"Please select speed from the drop-down list.", "只能从列表里选择！", "", "提示"}},
        {MessageId::ZeroStepGoniometerOnly,
         {"Only Motorized Goniometers can set zero.", "只有角位移台可设置零位。", "", ""}},
        {MessageId::ZeroStepRange,
         {"ZeroStep is only an integer which is not more than 999999..", "ZeroStep只能为不超过999999的整数！", "",
          ""}},
        {MessageId::SetUpParameters,
         {"Please set up the parameters for motorized translation stage firstly.", "请先设置电移台参数!",
          "Information:", "信息:", MessageIcon::None}},
        {MessageId::NotConnected,
         {"Please connect to serial port first.", "当前系统未与串口连接，请连接后再设置！", "", "信息"}},
        {MessageId::DeviceBusy,
         {"The device is busy, Please terminate after use.", "当前控制器忙，请终止后再设置！", "", "信息"}},
        {MessageId::ParametersNotSaved,
         {"The parameters could not be saved to the parameter file.", "参数无法保存到参数文件！", "", ""}},
        {MessageId::IncrementNotNumber, {"Please input a number.", "请输入数值！", "", ""}},
        {MessageId::IncrementNotWholeDown, {"Please input an integer!", "只能是整步数！", "", ""}},
        {MessageId::IncrementNotWholeUp, {"Please input an integer.", "只能是整步数！", "", ""}},
        {MessageId::IncrementSigned,
         {"Please input an internal", "请输入正值", nullptr, "错误", MessageIcon::Warning}},
        {MessageId::TargetNotNumber, {"Please input a number.", "请输入数值！", "", "提示"}},
        {MessageId::TargetNotWhole, {"The step is only an integer.", "只能是整步数！", "", "提示"}},
        {MessageId::TargetNegative, {"Please input a positive number.", "请输入正值！", "", "提示"}},
        {MessageId::TargetSigned,
         {"Please input an integer", "请输入正值", nullptr, nullptr, MessageIcon::Warning}},
        {MessageId::BelowZero,
         {"The target is smaller than zero position. The operation is cancelled..", "运行目标低于零位，操作取消！",
          "Warning", "警告", MessageIcon::None}},
        {MessageId::BeyondTravel,
         {"The target is larger than travel range. The operation is cancelled.", "运行目标大于行程，操作取消！",
          "Warning", "警告", MessageIcon::None}},
        {MessageId::BelowNegativeTravel,
         {"The target is smaller than the Negative Travel Range. The operation is cancelled.",
          "运行目标低于负行程，操作取消！", "Warning", "警告", MessageIcon::None}},
        {MessageId::BeyondPositiveTravel,
         {"The target is larger than the positive travel range. The operation is cancelled.",
          "运行目标大于正行程，操作取消！", "Warning", "警告", MessageIcon::None}},
        {MessageId::RotaryHasZeroQuestion,
         {"Please confirm whether the rotary stage has built‐in zero position.", "您的旋转台有零位吗？",
          "Information", "提示", MessageIcon::Information, MessageButtons::YesNo}},
        {MessageId::RotaryWithoutZero,
         {"Return to zero is useless for rotary stage without built‐in zero position. The operation is "
          "cancelled.",
          "没有零位的旋转台归零没有实际意义，本次操作取消！", "Information", "提示"}},
        {MessageId::ReturnAfterHomingQuestion,
         {"Please confirm whether you want the stage to return current position after it returned to zero "
          "position.",
          "归零后是否还回到当前位置?", "Information", "提示", MessageIcon::None, MessageButtons::YesNoCancel}},
        {MessageId::GoniometerOnlyButton,
         {"This function is only available for goniometer stage.", "该功能仅限角位移台使用", nullptr, nullptr,
          MessageIcon::None}},
        {MessageId::SetZeroQuestion,
         {"Do you want to set current position as zero position?", "确定将当前位置设置为默认零位？", "Question",
          "询问", MessageIcon::None, MessageButtons::YesNo}},
        {MessageId::SetLowHighTravel,
         {"Please set the positive travel range and negative travel range of goniometer stage.",
          "请重新设置角位移台的正、负行程。", "Information", "提示", MessageIcon::None}},
        {MessageId::CancelZeroQuestion,
         {"Do you want to delete current zero position?", "确定将当前零位删除？", "Question", "询问",
          MessageIcon::None, MessageButtons::YesNo}},
        {MessageId::SetTotalTravel,
         {"Please set up zero position of the motorized goniometer stage.", "请重新设置角位移台的总行程。",
          "Information", "提示", MessageIcon::None}},
        {MessageId::TravelNotNumeric,
         {"Travel range cannot contain non-numeric characters,please modify.", "行程不能包含非数字字符，请修改!",
          "Prompt", "提示"}},
        {MessageId::NegativeTravelNotNumeric,
         {"Negative travel range cannot contain non-numeric characters,please modify.",
          "负向行程不能包含非数字字符，请修改!", "Prompt", "提示"}},
        {MessageId::PositiveTravelNotNumeric,
         {"Positive travel range cannot contain non-numeric characters,please modify.",
          "正向行程不能包含非数字字符，请修改!", "Prompt", "提示"}},
        {MessageId::ScrewLeadNotNumeric,
         {"Screw lead cannot contain non-numeric characters,please modify.", "丝杆导程不能包含非数字字符，请修改!",
          "Prompt", "提示"}},
        {MessageId::RatioNotNumeric,
         {"Transmission ratio cannot contain non-numeric characters,please modify.",
          "传动比不能包含非数字字符，请修改!", "Prompt", "提示"}},
        {MessageId::StageTypeFromList,
         {"Please select the type of motorized stage from the drop down list.", "电移台类型只能从表列中选择!",
          "Warning", "警告"}},
        {MessageId::RunUnitFromList,
         {"Please select the running unit from the drop down list.", "运行单位只能从表列中选择!", "Warning",
          "警告"}},
        {MessageId::RotaryUnitNotMillimetre,
         {"The running unit of rotary stage can't be millimeter", "旋转台的运行单位不能为毫米!", "Warning",
          "警告"}},
        {MessageId::GoniometerUnitNotMillimetre,
         {"The running unit of goniometer stage can't be millimeter", "角位移台的运行单位不能为毫米!", "Warning",
          "警告"}},
        {MessageId::TranslationUnitNotDegree,
         {"The running unit of translation stage can't be degree.", "平移台的运行单位不能为度!", "Warning",
          "警告"}},
        {MessageId::StepperAngleFromList,
         {"Please select stepper angle from the drop-down list.", "电机度数只能从表列中选择!", "Warning", "警告"}},
        {MessageId::RatioNotPositive,
         {"The transmission ratio must be a positive number.Please select from the drop-down list or input by "
          "keyboard.",
          "传动比应为大于0的数，请从表列中选择或直接输入数值!", "Warning", "警告"}},
        {MessageId::ScrewLeadNotPositive,
         {"The screw lead must be a positive number.Please select from the drop-down list or input by keyboard .",
          "丝杆导程应为大于0的数，请从表列中选择或直接输入数值!", "Warning", "警告"}},
        {MessageId::SubdivisionFromList,
         {"Please select the subdivision from the drop-down list.", "细分数只能从表列中选择!", "Warning",
          "警告"}},
        {MessageId::TravelEmpty, {"Please select or input travel range.", "行程不可为空", "Warning", "警告"}},
        {MessageId::TravelNotPositive,
         {"The tavel range must be larger than zero.", "行程不能小于(等于)零!", "Warning", "警告"}},
        {MessageId::NegativeTravelNotPositive,
         {"The negative travel range must be a positive number. Please select from the drop-down list or input "
          "by keyboard.",
          "负向行程应为大于0的数，请从表列中选择或直接输入数值!", "Warning", "警告"}},
        {MessageId::PositiveTravelNotPositive,
         {"The positive travel range must be a positive number. Please select from the drop-down list or input "
          "by keyboard.",
          "正向行程应为大于0的数，请从表列中选择或直接输入数值!", "Warning", "警告"}},
        {MessageId::ScrewLeadTooLarge,
         {"The screw lead is too large, please modify.", "丝杆导程数值过大，请修改!", "Warning", "警告"}},
        {MessageId::RatioTooLarge,
         {"The transmission ratio is too large, it cannot exceed 32767. Please modify.",
          "传动比数值过大，不能超过32767，请修改!", "Warning", "警告"}},
        {MessageId::TravelTooLarge,
         {"The travel range is too large, please modify.", "行程数值过大，请修改!", "Warning", "警告"}},
        {MessageId::NegativeTravelTooLarge,
         {"The negative travel range is too large, please modify.", "负向行程数值过大，请修改!", "Warning",
          "警告"}},
        {MessageId::PositiveTravelTooLarge,
         {"The positive travel range is too large, please modify.", "正向行程数值过大，请修改!", "Warning",
          "警告"}},
        {MessageId::SoftLimit, {"%1", "%1", "Warning", "警告", MessageIcon::Warning}},
        {MessageId::NoAxisSetUp,
         {"Please set up parameters firstly.", "没有设置任何轴!", "Warning", "警告：", MessageIcon::None}},
    };
    return table;
}

} // namespace

// Builds the box for id in the language that english selects. For example, ConnectionFailed in
// English with argument "3" gives the text Unable to connect to serial port 3., the title
// Information, MessageIcon::None and Ok.
Message componentMessage(MessageId id, bool english, const QString& argument)
{
    // at throws std::out_of_range for an id missing from the table, so an enumerator added to
    // MessageId needs an entry before it is shown.
    const MessageText& entry = messageTable().at(id);
    // Decodes the chosen literal as UTF-8, which the Chinese texts need to come out as their
    // characters rather than as separate bytes.
    QString text = QString::fromUtf8(english ? entry.english : entry.chinese);
    // Tests isNull, not isEmpty: the default {} argument is null and skips the replacement, while
    // an empty but non-null string still replaces %1 with nothing; SoftLimit, whose whole text is
    // %1, shows just the argument.
    if (!argument.isNull())
        text = text.arg(argument);
    const char* title = english ? entry.englishTitle : entry.chineseTitle;
    // Starts from a default Message and always overwrites text, icon and buttons, but the title
    // only when the entry has one.
    Message message;
    message.text = text;
    // Only a non-null pointer is copied, so nullptr leaves message.title as the
    // default-constructed Message has it, while an empty literal is assigned as an empty QString.
    if (title)
        message.title = QString::fromUtf8(title);
    message.icon = entry.icon;
    message.buttons = entry.buttons;
    return message;
}

} // namespace tarnix
