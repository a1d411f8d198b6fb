#include "app/MapBackgroundSheet.h"

#include "app/CardApplication.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace cardreel;
using namespace Qt::StringLiterals;

class MapBackgroundSheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsWhatIsChosen_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("attribution");
        QTest::addColumn<bool>("isComplete");
        QTest::newRow("nothing") << QString() << QString() << true;
        QTest::newRow("registered") << MapBackgroundSheet::savedSettings().location
                                    << MapBackgroundSheet::savedSettings().attribution << true;
        QTest::newRow("server") << u"http://tiles.example.org/{z}/{x}/{y}.png?a=%2F"_s << u"© <b>me</b>"_s << true;
        QTest::newRow("folder") << m_folder.path() << QString() << true;
        QTest::newRow("folder that is gone") << m_folder.filePath(u"gone"_s) << QString() << false;
    }
    void keepsWhatIsChosen()
    {
        QFETCH(QString, location);
        QFETCH(QString, attribution);
        TileSettings settings = MapBackgroundSheet::savedSettings();
        settings.location = location;
        settings.attribution = attribution;
        auto* sheet = new MapBackgroundSheet(settings, nullptr);
        QSignalSpy chosen(sheet, &MapBackgroundSheet::chosen);
        sheet->show();
        QPushButton* ok = sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTEST(ok->isEnabled(), "isComplete");
        ok->click();
        QCOMPARE(chosen.size(), ok->isEnabled() ? 1 : 0);
        if (!chosen.isEmpty()) {
            MapBackgroundSheet::saveSettings(chosen.front().front().value<TileSettings>());
            QCOMPARE(MapBackgroundSheet::savedSettings(), settings);
        }
        sheet->close();
    }

    void aServerNeedsItsPlaces()
    {
        auto* sheet = new MapBackgroundSheet({}, nullptr);
        sheet->show();
        const QPushButton* ok = sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        for (QRadioButton* choice : sheet->findChildren<QRadioButton*>()) {
            if (choice->text() == MapBackgroundSheet::tr("Another tile &server"))
                choice->click();
        }
        QLineEdit* address = nullptr;
        for (QLineEdit* field : sheet->findChildren<QLineEdit*>()) {
            if (field->placeholderText().contains(u"{z}"))
                address = field;
        }
        QVERIFY(address && address->isVisible());
        for (const QString& wrong :
             {u""_s, u"https://tiles.example.org/"_s, u"ftp://tiles.example.org/{z}/{x}/{y}"_s,
              u"https://tiles.example.org/{z}/{x}.png"_s, u"https://me:secret@tiles.example.org/{z}/{x}/{y}.png"_s}) {
            address->setText(wrong);
            QVERIFY2(!ok->isEnabled(), qPrintable(wrong));
        }
        address->setText(u" HTTPS://tiles.example.org/{z}/{x}/{y}.png "_s);
        QVERIFY(ok->isEnabled());
        sheet->close();
    }

private:
    QTemporaryDir m_folder;
};

int main(int argc, char* argv[])
{
    const test::TestHome home;
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"MapBackgroundSheetTest"_s);
    setupDefaults();
    MapBackgroundSheetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MapBackgroundSheetTest.moc"
