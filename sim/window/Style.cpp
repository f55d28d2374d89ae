#include "window/Style.h"

#include <QQuickStyle>
#include <QString>

namespace simwindow {

void applyStyle()
{
    // Not Material: its switch knobs and button backgrounds are drawn by a
    // shader effect, which the software renderer leaves out.
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
}

QSize windowSize()
{
    return QSize(1280, 800);
}

} // namespace simwindow
