// SPDX-License-Identifier: MIT
// Writes a pseudo-translation of a Qt Linguist file: each source text becomes its translation,
// about 40 % longer, with accented letters and a marker at both ends, so that a text cut by its
// control, or never passed through tr(), shows at a glance and in the layout tests.
// Placeholders (%1, %n, %L1), access keys (&F), HTML tags and entities stay as they are.
// Usage: pseudo_ts <input.ts> <output.ts>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The markers a test looks for at both ends of every text it sees.
constexpr char16_t kOpen = u'[';
constexpr char16_t kClose = u']';

QChar Accented(QChar c) {
    static const QString plain = QStringLiteral("aeiouycnAEIOUYCN");
    static const QString accented = QStringLiteral("àéîöüýçñÀÉÎÖÜÝÇÑ");
    const qsizetype at = plain.indexOf(c);
    return at < 0 ? c : accented.at(at);
}

// One line made longer: letters repeated, spread evenly, until it has 40 % more visible
// characters; what must stay whole is copied as it is.
QString PseudoLine(const QString& line) {
    static const QRegularExpression kept(QStringLiteral(R"(%L?\d+|%n|&&|&#?\w+;|&\w|<[^>]*>)"));
    struct Piece {
        QString text;
        bool letters;
    };
    std::vector<Piece> pieces;
    qsizetype visible = 0;
    std::vector<std::pair<std::size_t, qsizetype>> letters;  // piece, position
    qsizetype from = 0;
    auto plain = [&](const QString& text) {
        pieces.push_back({QString(), true});
        for (const QChar c : text) {
            if (c.isLetter()) {
                letters.emplace_back(pieces.size() - 1, pieces.back().text.size());
            }
            pieces.back().text += Accented(c);
            ++visible;
        }
    };
    for (auto match = kept.globalMatch(line); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        plain(line.mid(from, m.capturedStart() - from));
        pieces.push_back({m.captured(), false});
        visible += m.captured().startsWith(u'<') ? 0 : 3;
        from = m.capturedEnd();
    }
    plain(line.mid(from));

    const auto extra = static_cast<qsizetype>(std::ceil(0.4 * static_cast<double>(visible)));
    std::vector<int> repeats(letters.size(), 0);
    for (qsizetype k = 0; k < extra && !letters.empty(); ++k) {
        repeats[static_cast<std::size_t>(k * static_cast<qsizetype>(letters.size()) / extra) %
                letters.size()] += 1;
    }
    // Inserted from the back, so that earlier positions stay valid.
    for (std::size_t i = letters.size(); i-- > 0;) {
        if (repeats[i] > 0) {
            QString& text = pieces[letters[i].first].text;
            text.insert(letters[i].second, QString(repeats[i], text.at(letters[i].second)));
        }
    }
    QString out;
    for (const Piece& piece : pieces) {
        out += piece.text;
    }
    return out;
}

QString Pseudo(const QString& source) {
    QStringList lines = source.split(u'\n');
    for (QString& line : lines) {
        line = PseudoLine(line);
    }
    return kOpen + lines.join(u'\n') + kClose;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: pseudo_ts <input.ts> <output.ts>\n", stderr);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "pseudo_ts: cannot open %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    QXmlStreamReader reader(&in);
    QXmlStreamWriter writer(&out);
    QString source;
    bool numerus = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"message") {
            numerus = reader.attributes().value(QStringLiteral("numerus")) == u"yes";
        } else if (reader.isStartElement() && reader.name() == u"source") {
            source = reader.readElementText();
            writer.writeTextElement(QStringLiteral("source"), source);
            continue;
        } else if (reader.isStartElement() && reader.name() == u"translation") {
            int forms = 0;
            while (reader.readNextStartElement()) {
                ++forms;
                reader.skipCurrentElement();
            }
            writer.writeStartElement(QStringLiteral("translation"));
            if (numerus) {
                for (int i = 0; i < std::max(forms, 1); ++i) {
                    writer.writeTextElement(QStringLiteral("numerusform"), Pseudo(source));
                }
            } else {
                writer.writeCharacters(Pseudo(source));
            }
            writer.writeEndElement();
            continue;
        }
        writer.writeCurrentToken(reader);
    }
    if (reader.hasError()) {
        std::fprintf(stderr, "pseudo_ts: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    return out.flush() ? 0 : 1;
}
