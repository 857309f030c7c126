#include "myMainWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    app.setStyleSheet(QStringLiteral("QToolTip { border: none; padding: 5px; color: black; "
                                     "background-color: rgb(255, 255, 255); opacity: 100; }"));
    myMainWindow window;
    window.show();
    return app.exec();
}
