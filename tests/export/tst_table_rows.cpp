// A run table's rows as text, value by value: the exact CSV and JSON lines text of times in and
// out of summer time and of other shapes, whole numbers, reals in their shortest form, values
// that are not finite, no value, and text that CSV must quote and JSON escape.

#include "tableRows.h"

#include <QTest>

#include <sqlite3.h>

#include <ctime>

class tst_table_rows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachValueAsText_data();
    void eachValueAsText();
    void csvHeaderNamesTheColumns();
};

void tst_table_rows::initTestCase() {
    // A zone with summer time, so that the offset of each time's own date is seen.
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

void tst_table_rows::eachValueAsText_data() {
    QTest::addColumn<QString>("values"); // SQL for TIME, ADDRESS and CONFIG of RADAR_CONFIG
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("winter time, whole number, plain text")
        << "'2024-03-05 14:07:09.123', 7, 'plain'"
        << QByteArray("2024-03-05T14:07:09.123+01:00,7,plain\n")
        << QByteArray("{\"TIME\":\"2024-03-05T14:07:09.123+01:00\",\"ADDRESS\":7,"
                      "\"CONFIG\":\"plain\"}\n");
    QTest::newRow("summer time, shortest real, text to quote")
        << "'2024-07-01 00:00:00.000', 0.1, 'a \"b\", c' || char(10) || 'd'"
        << QByteArray("2024-07-01T00:00:00.000+02:00,0.1,\"a \"\"b\"\", c\nd\"\n")
        << QByteArray("{\"TIME\":\"2024-07-01T00:00:00.000+02:00\",\"ADDRESS\":0.1,"
                      "\"CONFIG\":\"a \\\"b\\\", c\\nd\"}\n");
    QTest::newRow("a radar's float")
        << "'2024-03-05 14:07:09.123', 3.140000104904175, ''"
        << QByteArray("2024-03-05T14:07:09.123+01:00,3.140000104904175,\n")
        << QByteArray("{\"TIME\":\"2024-03-05T14:07:09.123+01:00\",\"ADDRESS\":3.140000104904175,"
                      "\"CONFIG\":\"\"}\n");
    QTest::newRow("no time shape, not finite, no value")
        << "'2024-13-01 00:00:00.000', 1e999, NULL" << QByteArray("2024-13-01 00:00:00.000,inf,\n")
        << QByteArray("{\"TIME\":\"2024-13-01 00:00:00.000\",\"ADDRESS\":null,\"CONFIG\":null}\n");
    QTest::newRow("time with a comma, negative whole number")
        << "'soon, maybe', -3, '中文'"
        << QByteArray("\"soon, maybe\",-3,") + QString::fromUtf8("中文").toUtf8() + '\n'
        << QByteArray("{\"TIME\":\"soon, maybe\",\"ADDRESS\":-3,\"CONFIG\":\"") +
               QString::fromUtf8("中文").toUtf8() + "\"}\n";
}

void tst_table_rows::eachValueAsText() {
    QFETCH(QString, values);
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, json);
    sqlite3* database = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &database), SQLITE_OK);
    const RunTable& table = *findRunTable("RADAR_CONFIG");
    const QByteArray sql =
        createRunTableSql(table) + "INSERT INTO RADAR_CONFIG VALUES (" + values.toUtf8() + ");";
    QCOMPARE(sqlite3_exec(database, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    QCOMPARE(sqlite3_prepare_v2(database, "SELECT * FROM RADAR_CONFIG", -1, &row, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_step(row), SQLITE_ROW);
    for (const auto& [format, expected] :
         {std::pair{ExportFormat::Csv, csv}, std::pair{ExportFormat::Jsonl, json}}) {
        TableRows lines(format, table);
        QByteArray text = "kept;";
        lines.appendRow(text, row);
        QCOMPARE(text, "kept;" + expected);
    }
    sqlite3_finalize(row);
    sqlite3_close(database);
}

void tst_table_rows::csvHeaderNamesTheColumns() {
    QCOMPARE(TableRows(ExportFormat::Csv, *findRunTable("WALK_TEST")).header(),
             QByteArray("START,END,ADDRESS,NUMBER,KIND,MANUAL_IN,MANUAL_OUT,RADAR_IN,RADAR_OUT\n"));
    QCOMPARE(TableRows(ExportFormat::Jsonl, *findRunTable("WALK_TEST")).header(), QByteArray());
}

QTEST_MAIN(tst_table_rows)
#include "tst_table_rows.moc"
