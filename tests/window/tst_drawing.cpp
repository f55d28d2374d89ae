// The real window (Main.qml on the plug-in and the simulated services) as the
// software renderer draws it, in the window's style: a switch's knob and an
// enabled button's background stand out from what is behind them, with the
// switch on and off. The pixels are the grab that --screenshot saves.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "simsvc/SimControl.h"
#include "window/SimSession.h"
#include "window/Window.h"

namespace {

int distance(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// Clearly different colours, not a rounding of the same one.
constexpr int kApart = 16;

} // namespace

class tst_Drawing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_conf;
    std::unique_ptr<simwindow::SimSession> m_session;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QImage m_image;

    // By object name, through the visual tree (what a Loader or a view
    // shows is not always among the QObject children).
    static QQuickItem* find(QQuickItem* root, const QString& name)
    {
        if (root->objectName() == name)
            return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem* find(const char* name) { return find(m_window->contentItem(), QString::fromLatin1(name)); }
    QColor at(QQuickItem* item, const QPointF& point) const
    {
        const QPoint p = (item->mapToScene(point) * m_image.devicePixelRatio()).toPoint();
        return m_image.valid(p) ? m_image.pixelColor(p) : QColor();
    }
    // A frame drawn now, after what happened so far.
    void frame(QImage* out)
    {
        QSignalSpy swapped(m_window, &QQuickWindow::frameSwapped);
        m_window->update();
        QVERIFY(swapped.wait(10000));
        *out = simwindow::grab(m_window);
        QVERIFY(!out->isNull());
    }
    // Frames until they stay the same for a while: the style's animations
    // (a knob slides for about a tenth of a second) have ended.
    void settle()
    {
        frame(&m_image);
        if (QTest::currentTestFailed())
            return;
        QElapsedTimer stable;
        stable.start();
        QElapsedTimer overall;
        overall.start();
        while (stable.elapsed() < 400) {
            QImage next;
            frame(&next);
            if (QTest::currentTestFailed())
                return;
            if (next != m_image)
                stable.restart();
            m_image = next;
            if (overall.elapsed() > 20000)
                QFAIL("the window never stopped changing");
        }
    }

    void showPanelGroup(const char* page)
    {
        QQuickItem* panel = find("vehiclePanel");
        QVERIFY(panel);
        QVERIFY(QMetaObject::invokeMethod(panel, "showGroup", Q_ARG(QVariant, QString::fromLatin1(page))));
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        simwindow::applyStyle();
        QVERIFY(m_conf.isValid());
        simwindow::SimSession::Options options;
        options.confDir = m_conf.path();
        m_session = std::make_unique<simwindow::SimSession>();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QString error;
        QVERIFY2(m_session->start(m_engine.get(), options, &error), qPrintable(error));
        m_engine->rootContext()->setContextProperty(QStringLiteral("initialPage"), QStringLiteral("wifi"));
        m_engine->load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The vehicle panel and the event view come after the first frame.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->property("panelsLoaded").toBool(), 20000);
        QVERIFY(find("vehiclePanel"));
        QCOMPARE(m_window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        QCOMPARE(m_window->size(), simwindow::windowSize());
    }

    void cleanupTestCase()
    {
        m_engine.reset();
        m_session.reset();
        simsvc::waitIdle(5000);
    }

    // The screen's Wi-Fi switch, set by a click; the panel's position-light
    // switch, set by the vehicle.
    void switchKnob_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("on");
        QTest::newRow("screen, on") << "wifiSwitch" << true;
        QTest::newRow("screen, off") << "wifiSwitch" << false;
        QTest::newRow("panel, on") << "positionLight" << true;
        QTest::newRow("panel, off") << "positionLight" << false;
    }
    void switchKnob()
    {
        QFETCH(QString, name);
        QFETCH(bool, on);
        QQuickItem* sw = find(name.toLatin1().constData());
        QVERIFY(sw);
        if (name == QLatin1String("positionLight")) {
            QQuickItem* panel = find("vehiclePanel");
            QVERIFY(panel);
            QVERIFY(
                QMetaObject::invokeMethod(panel, "showGroup", Q_ARG(QVariant, QStringLiteral("display"))));
            QObject* vehicle =
                m_engine->rootContext()->contextProperty(QStringLiteral("vehiclePanel")).value<QObject*>();
            QVERIFY(vehicle->setProperty("positionLight", on ? 1 : 0));
        } else if (sw->property("checked").toBool() != on) {
            QTest::mouseClick(m_window, Qt::LeftButton, {},
                              sw->mapToScene(QPointF(sw->width() / 2, sw->height() / 2)).toPoint());
        }
        QTRY_COMPARE_WITH_TIMEOUT(sw->property("checked").toBool(), on, 10000);
        settle();
        if (QTest::currentTestFailed())
            return;
        if (qEnvironmentVariableIsSet("DRAWING_SAVE"))
            m_image.save(qEnvironmentVariable("DRAWING_SAVE") + QLatin1Char('/') + name +
                         (on ? "-on" : "-off") + ".png");

        auto* indicator = sw->property("indicator").value<QQuickItem*>();
        QVERIFY(indicator);
        const qreal h = indicator->height();
        const qreal y = h / 2;
        // The knob sits at the end the state puts it; the track shows at the other.
        const QColor knob = at(indicator, QPointF(on ? indicator->width() - h / 2 : h / 2, y));
        const QColor track = at(indicator, QPointF(on ? h / 2 : indicator->width() - h / 2, y));
        // Behind the switch: its own padding, left of the indicator.
        const QColor behind = at(sw, QPointF(1, sw->height() / 2));
        QVERIFY(knob.isValid() && track.isValid() && behind.isValid());
        QVERIFY2(distance(knob, behind) > kApart,
                 qPrintable(QStringLiteral("knob %1, behind %2").arg(knob.name(), behind.name())));
        QVERIFY2(distance(knob, track) > kApart,
                 qPrintable(QStringLiteral("knob %1, track %2").arg(knob.name(), track.name())));
    }

    void buttonBackground_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("screen") << "scanButton";
        QTest::newRow("panel") << "sendDimming";
    }
    void buttonBackground()
    {
        QFETCH(QString, name);
        QQuickItem* button = find(name.toLatin1().constData());
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        showPanelGroup("display");
        settle();
        if (QTest::currentTestFailed())
            return;
        // Inside the frame, clear of the text; and just left of the button.
        const QColor inside = at(button, QPointF(6, 5));
        const QColor behind = at(button, QPointF(-2, button->height() / 2));
        QVERIFY(inside.isValid() && behind.isValid());
        QVERIFY2(distance(inside, behind) > kApart,
                 qPrintable(QStringLiteral("button %1, behind %2").arg(inside.name(), behind.name())));
    }
};

QTEST_MAIN(tst_Drawing)

#include "tst_drawing.moc"
