#include "print/Fonts.h"

#include <QFontInfo>
#include <QGuiApplication>

namespace Print {

QFont withDevanagari(QFont font)
{
    const QString family = font.family();
    QStringList families{family};
    // Fonts resolve only under a GUI application; a report built for its
    // figures alone, under a plain one, never draws.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QString resolved = QFontInfo(font).family();
        if (resolved != family)
            families << resolved;
    }
    if (!families.contains(DevanagariFamily))
        families << DevanagariFamily;
    font.setFamilies(families);
    return font;
}

} // namespace Print
