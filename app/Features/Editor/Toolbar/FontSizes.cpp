/*
 * Supplies the preset font sizes, the prompt text that lists them, the parser for a typed size,
 * and the command argument built from a size.
 */
#include "Features/Editor/Toolbar/FontSizes.h"

#include "Features/Editor/Toolbar/ToolbarText.h"

#include <QStringList>

namespace mossleaf {

const QList<int> &FontSizes::presets()
{
    static const QList<int> sizes{5, 10, 15, 20, 50, 60, 100, 125};
    return sizes;
}

QString FontSizes::sizeArgument(qint64 size)
{
    return QString::number(size) + QStringLiteral("pt");
}

QString FontSizes::promptMessage()
{
    QStringList digits;
    for (const int size : presets())
        digits.append(QString::number(size));
    // The presets are joined with a middle dot, giving "5·10·15·20·50·60·100·125" inside the
    // message.
    return QStringLiteral("포인트(pt) 단위 숫자를 입력하세요. 프리셋(") +
           digits.join(QChar(0x00B7)) + QStringLiteral(")과 그 사이 값 모두 가능합니다.");
}

std::optional<qint64> FontSizes::parseCustomSize(const QString &text)
{
    // For example, " +12 " trims to "+12" and gives 12, while "0", "-5" and "1001" give nothing.
    const std::optional<qint64> size = ToolbarText::parseInteger(ToolbarText::trimSpaces(text));
    if (!size || *size < 1 || *size > maximumCustomSize)
        return std::nullopt;
    return size;
}

} // namespace mossleaf
