#pragma once
// The tab chain and the visible area of a frame's pages, as a user at the program's default window size meets
// them: on every page of the frame's page control, Tab from the first control visits every control of the page,
// and no step goes back against the reading order (up, or left within the same column); no control lies outside
// the page's visible area. With a change test, a step of Tab that changes the frame's data names the control it
// left (Tab alone types nothing). VERKO_SCREENSHOT_DIR names a folder for a picture of each page (a developer's
// look).
#include <QtCore/QDir>
#include <QtCore/QStringList>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <algorithm>
#include <functional>
#include <vector>

namespace verko::test {

// The focusable controls of the page in sight (a combo box's or date field's own edit counts as its box).
inline std::vector<QWidget*> FokusSteuerelemente(QWidget& seite) {
    std::vector<QWidget*> steuerelemente;
    for (QWidget* w : seite.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&seite) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        if (qobject_cast<QTabBar*>(w))
            continue;
        bool innen = false;
        for (QWidget* p = w->parentWidget(); p && p != &seite && !innen; p = p->parentWidget())
            innen = (p->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractScrollArea*>(p) &&
                    !qobject_cast<QTabWidget*>(p);
        // The viewport of a list belongs to the list.
        if (!innen)
            steuerelemente.push_back(w);
    }
    return steuerelemente;
}

// The control that holds the focus, as FokusSteuerelemente names it.
inline QWidget* FokusSteuerelement(const std::vector<QWidget*>& steuerelemente) {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (std::find(steuerelemente.begin(), steuerelemente.end(), w) != steuerelemente.end())
            return w;
    return nullptr;
}

inline QString SteuerelementName(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The problems found on the pages of the page control; empty when none.
inline QStringList LesefolgeFehler(QWidget& frame, QTabWidget& seiten, const QString& bildName,
                                   const std::function<bool()>& geaendert = {}) {
    QStringList fehler;
    bool warGeaendert = geaendert && geaendert();
    const auto aenderung = [&](const QString& seitenName, const QString& wo) {
        if (!geaendert || warGeaendert || !geaendert())
            return;
        warGeaendert = true;
        fehler << QStringLiteral("%1: %2 ändert die Daten ohne Eingabe").arg(seitenName, wo);
    };
    QApplication::setActiveWindow(frame.window());
    for (int i = 0; i < seiten.count(); ++i) {
        if (!seiten.isTabVisible(i))
            continue;
        seiten.setCurrentIndex(i);
        QCoreApplication::processEvents();
        QWidget& seite = *seiten.widget(i);
        const QString seitenName = seiten.tabText(i);
        aenderung(seitenName, QStringLiteral("der Seitenwechsel"));
        if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
            frame.grab().save(QDir(qEnvironmentVariable("VERKO_SCREENSHOT_DIR"))
                                  .filePath(QStringLiteral("%1-%2.png").arg(bildName).arg(i)));
        std::vector<QWidget*> steuerelemente = FokusSteuerelemente(seite);
        if (steuerelemente.empty())
            continue;
        const auto lage = [&seite](const QWidget* w) { return QRect(w->mapTo(&seite, QPoint(0, 0)), w->size()); };
        // In sight: inside the page, or inside the visible part of the scroll area that holds it.
        for (QWidget* w : steuerelemente) {
            QWidget* sicht = &seite;
            for (QWidget* p = w->parentWidget(); p && p != &seite; p = p->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                    sicht = scroll->viewport();
                    break;
                }
            const QRect r(w->mapTo(sicht, QPoint(0, 0)), w->size());
            if (!sicht->rect().contains(r.topLeft()) || r.bottom() > sicht->height() + 1 ||
                r.right() > sicht->width() + 1)
                fehler << QStringLiteral("%1: %2 liegt außerhalb des sichtbaren Bereichs")
                              .arg(seitenName, SteuerelementName(w));
        }
        // Tab from the first control in reading order.
        std::sort(steuerelemente.begin(), steuerelemente.end(), [&](const QWidget* a, const QWidget* b) {
            const QRect ra = lage(a), rb = lage(b);
            return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
        });
        steuerelemente.front()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        aenderung(seitenName, QStringLiteral("der Fokus auf ") + SteuerelementName(steuerelemente.front()));
        std::vector<QWidget*> besucht;
        QWidget* vorher = FokusSteuerelement(steuerelemente);
        for (size_t n = 0; n < steuerelemente.size() && vorher; ++n) {
            besucht.push_back(vorher);
            // Tab goes through the cells of a grid before it leaves it.
            QWidget* jetzt = vorher;
            for (int zelle = 0; zelle < 50 && jetzt == vorher; ++zelle) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                jetzt = FokusSteuerelement(steuerelemente);
                aenderung(seitenName, QStringLiteral("Tab in %1").arg(SteuerelementName(vorher)));
            }
            if (!jetzt || std::find(besucht.begin(), besucht.end(), jetzt) != besucht.end())
                break;
            const QRect a = lage(vorher), b = lage(jetzt);
            // Back up, or back left in the same column.
            const bool hoch = b.bottom() < a.top() && b.left() < a.right();
            const bool links = b.top() < a.bottom() && b.bottom() > a.top() && b.right() <= a.left();
            if (hoch || links)
                fehler << QStringLiteral("%1: Tab von %2 zurück zu %3")
                              .arg(seitenName, SteuerelementName(vorher), SteuerelementName(jetzt));
            vorher = jetzt;
        }
        for (QWidget* w : steuerelemente)
            if (std::find(besucht.begin(), besucht.end(), w) == besucht.end())
                fehler << QStringLiteral("%1: %2 wird mit Tab nicht erreicht").arg(seitenName, SteuerelementName(w));
    }
    return fehler;
}

} // namespace verko::test
