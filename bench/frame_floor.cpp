// Floor of the time to the first frame: a QQuickView showing one Rectangle of
// the settings window's size (simwindow::windowSize()), under the renderer and
// platform the settings window uses (software scene graph; the platform from
// QT_QPA_PLATFORM). Runs until it is ended; bench_settings times it from its
// start to the first frame the render loop reports.
//
//   bench_frame_floor           the floor: QQuickView, one Rectangle
//   bench_frame_floor --style   for the breakdown: the window's style (Qt Quick
//                               Controls 2 as settings-sim sets it up, through
//                               simwindow::applyStyle()) with an
//                               ApplicationWindow and one Label
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstring>

#include "window/Window.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    }
    const bool style = argc > 1 && std::strcmp(argv[1], "--style") == 0;
    if (style) {
        simwindow::applyStyle();
    }
    QGuiApplication app(argc, argv);
    const QSize size = simwindow::windowSize();
    const QByteArray width = QByteArray::number(size.width());
    const QByteArray height = QByteArray::number(size.height());
    if (style) {
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick 2.15\nimport QtQuick.Controls 2.15\n"
                        "ApplicationWindow { width: " +
                        width + "; height: " + height +
                        "; visible: true\n"
                        "    Label { text: \"settingCtrl\" } }\n");
        return engine.rootObjects().isEmpty() ? 1 : app.exec();
    }
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData("import QtQuick 2.15\nRectangle { width: " + width + "; height: " + height +
                          "; color: \"#303030\" }\n",
                      QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        return 1;
    }
    view.setContent(QUrl(), &component, root);
    view.resize(size);
    view.show();
    return app.exec();
}
