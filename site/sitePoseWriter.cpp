#include "sitePoseWriter.h"

#include "siteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>
#include <optional>

namespace {

// Where a value lies in the text: [begin, end).
struct Span {
    int begin = 0;
    int end = 0;
};

// Finds the spans of the radars' pose values in a JSON text without decoding anything else, so
// that everything around them can be kept byte for byte.
class PoseFinder {
public:
    explicit PoseFinder(const QByteArray& text)
        : text_(text) {}

    // The spans of radars[i].pose in order, or nothing when the text is not an object whose
    // "radars" is an array of objects that each have a "pose".
    std::optional<QVector<Span>> poses() {
        QVector<Span> found;
        bool sawRadars = false;
        const bool ok = forEachMember([&](const QByteArray& key) {
            if (key != "radars")
                return skipValue();
            sawRadars = true;
            return forEachElement([&] { return radarPose(found); });
        });
        skipBlanks();
        if (!ok || !sawRadars || pos_ != text_.size())
            return std::nullopt;
        return found;
    }

private:
    bool radarPose(QVector<Span>& found) {
        const int before = found.size();
        const bool ok = forEachMember([&](const QByteArray& key) {
            if (key != "pose")
                return skipValue();
            skipBlanks();
            Span span{pos_, 0};
            if (!skipValue())
                return false;
            span.end = pos_;
            found.append(span);
            return true;
        });
        return ok && found.size() == before + 1;
    }

    template <typename OnMember> bool forEachMember(OnMember onMember) {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        do {
            skipBlanks();
            const int keyStart = pos_ + 1;
            if (!skipString())
                return false;
            const QByteArray key = text_.mid(keyStart, pos_ - 1 - keyStart);
            if (!take(':') || !onMember(key))
                return false;
        } while (take(','));
        return take('}');
    }

    template <typename OnElement> bool forEachElement(OnElement onElement) {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        do {
            if (!onElement())
                return false;
        } while (take(','));
        return take(']');
    }

    bool skipValue() {
        skipBlanks();
        if (pos_ >= text_.size())
            return false;
        switch (text_.at(pos_)) {
        case '{':
            return forEachMember([this](const QByteArray&) { return skipValue(); });
        case '[':
            return forEachElement([this] { return skipValue(); });
        case '"':
            return skipString();
        default:
            return skipBare();
        }
    }

    bool skipString() {
        if (pos_ >= text_.size() || text_.at(pos_) != '"')
            return false;
        for (++pos_; pos_ < text_.size(); ++pos_) {
            if (text_.at(pos_) == '\\')
                ++pos_;
            else if (text_.at(pos_) == '"') {
                ++pos_;
                return true;
            }
        }
        return false;
    }

    // A number, true, false or null.
    bool skipBare() {
        const int start = pos_;
        while (pos_ < text_.size() && !QByteArray(",]} \t\r\n").contains(text_.at(pos_)))
            ++pos_;
        return pos_ > start;
    }

    bool take(char c) {
        skipBlanks();
        if (pos_ < text_.size() && text_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void skipBlanks() {
        while (pos_ < text_.size() && QByteArray(" \t\r\n").contains(text_.at(pos_)))
            ++pos_;
    }

    const QByteArray& text_;
    int pos_ = 0;
};

QByteArray number(double value, double step) {
    const double rounded = std::round(value / step) * step;
    // The shortest text that reads back as the rounded value; -0 reads as 0.
    return QByteArray::number(rounded == 0 ? 0.0 : rounded, 'g', 12);
}

QByteArray poseText(const SitePose& pose) {
    return "{ \"x\": " + number(pose.x, 0.01) + ", \"y\": " + number(pose.y, 0.01) +
           ", \"heading_deg\": " + number(pose.headingDeg, 0.1) +
           ", \"mirror\": " + (pose.mirror ? "true" : "false") + " }";
}

// Whether the pose written in the file is `pose` as it would be written: such a pose is left as
// its text stands.
bool writtenAs(const QByteArray& poseValue, const SitePose& pose) {
    const QJsonObject written = QJsonDocument::fromJson(poseValue).object();
    const auto same = [&written](const char* key, double value, double step) {
        return written.value(QLatin1String(key)).isDouble() &&
               written.value(QLatin1String(key)).toDouble() == std::round(value / step) * step;
    };
    return same("x", pose.x, 0.01) && same("y", pose.y, 0.01) &&
           same("heading_deg", pose.headingDeg, 0.1) &&
           written.value(QStringLiteral("mirror")).toBool(false) == pose.mirror;
}

} // namespace

QByteArray withPoses(const QByteArray& siteText, const QVector<SitePose>& poses, QString* error) {
    const std::optional<QVector<Span>> spans = PoseFinder(siteText).poses();
    if (!spans || spans->size() != poses.size()) {
        *error = QStringLiteral("the file's radars no longer match the site's");
        return {};
    }
    QByteArray text = siteText;
    // From the last to the first, so that the spans before the one replaced stay where they are.
    for (int i = poses.size() - 1; i >= 0; --i) {
        const Span& span = spans->at(i);
        const int length = span.end - span.begin;
        if (!writtenAs(text.mid(span.begin, length), poses.at(i)))
            text.replace(span.begin, length, poseText(poses.at(i)));
    }
    return text;
}

QString saveSitePoses(const QString& path, const QVector<SitePose>& poses) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return path + QStringLiteral(": ") + in.errorString();
    QString error;
    const QByteArray text = withPoses(in.readAll(), poses, &error);
    if (!error.isEmpty())
        return path + QStringLiteral(": ") + error;
    const SiteLoad check = parseSite(text, QFileInfo(path).absolutePath());
    if (!check.error.isEmpty())
        return path + QStringLiteral(": ") + check.error;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return path + QStringLiteral(": ") + out.errorString();
    return {};
}
