// The file dialogs' filter texts name each pattern once; a dialog given the last file's whole
// path opens in that file's folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <string>

#include "platform/ui/qt/file_dialogs.h"

namespace {

TEST(FileDialogFilter, EachFilterNamesItsPatternsOnce) {
    struct Case {
        std::string filter, expected;
    };
    const Case cases[] = {
        {"KORVA Data File (*.dat)|*.dat|All Files (*.*)|*.*||", "KORVA Data File (*.dat);;All Files (*.*)"},
        {"Bitmap|*.bmp||", "Bitmap (*.bmp)"},
        {"Data (*.dat;*.txt)|*.dat;*.txt||", "Data (*.dat *.txt)"},
        {"Data (*.dat)|*.dat;*.txt||", "Data (*.dat) (*.dat *.txt)"},
        {"Notes (old)|*.txt||", "Notes (old) (*.txt)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(korva::ui::qt_filter_text(c.filter), c.expected) << c.filter;
}

// The real dialog (no responder): with the folder of the file chosen before and the whole path
// of the data file open now, it opens in the data file's folder with the name in its field.
TEST(FileDialogStart, AWholePathOpensInItsOwnFolder) {
    QTemporaryDir before, data;
    ASSERT_TRUE(before.isValid() && data.isValid());
    const std::string file = data.path().toStdString() + "/survey.dat";
    std::ofstream(file) << "1\n";
    korva::ui::UiSession session;
    session.last_file_folder = before.path().toStdString();
    QString shownFolder, shownName;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shownFolder = dialog->directory().absolutePath();
        const QStringList chosen = dialog->selectedFiles();
        shownName = chosen.isEmpty() ? QString() : QFileInfo(chosen.front()).fileName();
        dialog->reject();
    });
    poll.start(20);
    korva::ui::FileDialogRequest request;
    request.filter = "KORVA Data File (*.dat)|*.dat||";
    request.initial_file = file;
    EXPECT_FALSE(korva::ui::file_open(session, request).has_value());
    EXPECT_EQ(shownFolder.toStdString(), QDir(data.path()).absolutePath().toStdString());
    EXPECT_EQ(shownName.toStdString(), "survey.dat");
}

}  // namespace
