#pragma once

#include "fixtures/OpenedInstallation.h"
#include "platform/FieldNavigation.h"
#include "platform/WindowRegistry.h"
#include "shell/LogonWindows.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

// What the tests of the permissions window share: an installation with every right granted and the main page loaded
// (the window is opened from its menu), and the window's controls by their names.
class PermissionsWindowTest : public QObject {
protected:
    // The refusal of a name taken by a stored user, followed by the stored name of that user.
    static QString takenBy() {
        return QStringLiteral("You Must enter a Unique User Name\nTo change a stored user, pick the name from the list "
                              "instead of typing it. The name typed reads as the program user:\n");
    }
    // The refusal of a rename onto a name taken by another stored user, followed by the stored name of that user.
    static QString renameTakenBy() {
        return QStringLiteral("You Must enter a Unique User Name\nThe name is taken by another program user: a rename "
                              "needs a name no other user has. The name typed reads as the program user:\n");
    }

    // For initTestCase: the windows the permissions window comes with.
    static void registerWindows() {
        FieldNavigation::install();
        RegisterLogonWindows();
        WindowRegistry::instance().registerWindow(QStringLiteral("frmMain"), [] { return new QWidget; });
    }
    // For init: a fresh installation, every right granted, the main page loaded.
    void openInstallation() {
        m_inst = std::make_unique<OpenedInstallation>();
        QVERIFY2(m_inst->ok(), qPrintable(m_inst->error()));
        OpenedInstallation::grantAllRights();
        WindowRegistry::instance().load(QStringLiteral("frmMain"));
    }

    template <class T> T* child(const char* name) {
        T* found = m_window->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QComboBox* users() { return child<QComboBox>("cmbUser"); }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    std::unique_ptr<OpenedInstallation> m_inst;
    QWidget* m_window = nullptr;
};
