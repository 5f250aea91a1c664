// The fixture every test of the program uses: a fake platform whose
// executable folder is a fresh temporary folder, empty settings tables, the
// French number format, and no window left behind.
#pragma once

#include "fakeplatform.h"
#include "printqstring.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zel::test {

class ZelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The parameter file in the fake executable folder.
    QString paramPath() const;
    void writeParam(const QByteArray& content) const;
    QByteArray readParam() const;
    // A valid file: four cities, twelve units, three windows.
    static QByteArray sampleParam();
    // Puts a WAV file for the cue in the fake sons folder.
    void addSound(const QString& cue) const;
    void removeSound(const QString& cue) const;

    FakePlatform fake;
    QTemporaryDir dir;
};

} // namespace zel::test
