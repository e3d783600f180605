/*
 * Builds fixed benchmark inputs from constant tables and one seeded xorshift stream. windows() and
 * titles() each start a Random from their seed and draw from it in a fixed sequence, so the same
 * seed and count always give the same list. title() draws a title's parts and shapes them by the
 * application's Kind. windows() adds ids, a pid, bounds and flags to each window. Reordering or
 * resizing any table shifts every later pick, changing all the generated text.
 */
#pragma once

// Realistic window lists and titles for the catalog benchmarks, generated deterministically so
// that every run, and the comparison with other tools, sees the same text.

#include "core/model/TabWindowItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <span>

using namespace swivra;

namespace CatalogSamples {

// xorshift64*: the same sequence on every platform and standard library.
class Random
{
public:
    // A zero state stays zero under shifts and xors, so a zero seed is replaced by a nonzero
    // constant.
    explicit Random(quint64 seed)
        : state(seed ? seed : 0x9E3779B97F4A7C15ull)
    { }
    // Only the returned value is multiplied, wrapping modulo 2^64; the state advances by the three
    // xor-shifts alone.
    quint64 next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // Returns 0 … bound-1 by remainder; bound must be positive. For example, below(3) maps next()
    // to 0, 1 or 2.
    int below(int bound) { return int(next() % quint64(bound)); }
    // True for the draws 0 … percent-1: chance(8) holds for 8 of the 100 values.
    bool chance(int percent) { return below(100) < percent; }
    // One draw, an index in 0 … N-1.
    template<typename T, size_t N> const T &pick(const std::array<T, N> &items) { return items[size_t(below(int(N)))]; }

private:
    quint64 state;
};

// Selects the title template in title().
enum class Kind { browser, editor, terminal, mail, document, files };

struct App
{
    const char16_t *name;
    const char16_t *bundleID;
    Kind kind;
};

// windows() derives a pid from an entry's position here, so moving an entry changes the pids.
inline constexpr std::array apps {
    App { u"Firefox", u"org.mozilla.firefox", Kind::browser },
    App { u"Chromium", u"org.chromium.Chromium", Kind::browser },
    App { u"Kate", u"org.kde.kate", Kind::editor },
    App { u"Code - OSS", u"com.visualstudio.code.oss", Kind::editor },
    App { u"Éditeur de texte", u"org.gnome.TextEditor", Kind::editor },
    App { u"Konsole", u"org.kde.konsole", Kind::terminal },
    App { u"Terminal", u"org.gnome.Terminal", Kind::terminal },
    App { u"Thunderbird", u"org.mozilla.thunderbird", Kind::mail },
    App { u"LibreOffice Writer", u"org.libreoffice.writer", Kind::document },
    App { u"Document Viewer", u"org.gnome.Evince", Kind::document },
    App { u"Files", u"org.gnome.Nautilus", Kind::files },
};

inline constexpr std::array<const char16_t *, 24> words {
    u"parser",
    u"cache",
    u"thumbnail",
    u"window",
    u"session",
    u"release",
    u"budget",
    u"report",
    u"invoice",
    u"schedule",
    u"meeting",
    u"review",
    u"layout",
    u"render",
    u"keyboard",
    u"config",
    u"backup",
    u"deploy",
    u"search",
    u"index",
    u"network",
    u"quarterly",
    u"draft",
    u"roadmap",
};
inline constexpr std::array<const char16_t *, 12> sites {
    u"GitHub",
    u"Stack Overflow",
    u"Wikipedia",
    u"YouTube",
    u"Hacker News",
    u"MDN Web Docs",
    u"Debian Wiki",
    u"Qt Documentation",
    u"Google Docs",
    u"Reddit",
    u"The Guardian",
    u"Weather Forecast",
};
inline constexpr std::array<const char16_t *, 10> projects {
    u"swivra",
    u"widgets",
    u"backend",
    u"infra",
    u"website",
    u"mobile-app",
    u"data-pipeline",
    u"docs",
    u"firmware",
    u"analytics",
};
inline constexpr std::array<const char16_t *, 8> folders {
    u"src",
    u"src/core",
    u"src/ui/views",
    u"tests",
    u"scripts",
    u"docs/guide",
    u"lib/net",
    u"include/detail",
};
inline constexpr std::array<const char16_t *, 8> extensions {
    u"cpp",
    u"h",
    u"py",
    u"md",
    u"json",
    u"ts",
    u"rs",
    u"qml",
};
inline constexpr std::array<const char16_t *, 10> people {
    u"Alice Martin",
    u"Bob Chen",
    u"Carol Diaz",
    u"Deniz Yılmaz",
    u"Émilie Durand",
    u"Frank Müller",
    u"Grace Okafor",
    u"Hiro Tanaka",
    u"Ines García",
    u"Jonas Berg",
};
// The non-ASCII share of the titles: accents, Turkish, CJK, Cyrillic, Greek, emoji.
inline constexpr std::array<const char16_t *, 14> international {
    u"Résumé – Émilie Durand.pdf",
    u"Çalışma planı — İstanbul ofisi.xlsx",
    u"Übersicht der Änderungen",
    u"日本語のドキュメント",
    u"会議メモ 2024年",
    u"Привет, мир — заметки",
    u"Отчёт за квартал",
    u"Ελληνικά σημειώσεις",
    u"Café crème ☕ menu",
    u"🎉 Party plans",
    u"Ñandú en Córdoba",
    u"Déjà vu — naïve façade",
    u"한국어 문서",
    u"Straße und Brücke",
};

// Any of the tables converts to this span; the list must not be empty, and one draw is spent.
inline QString pick(Random &random, std::span<const char16_t *const> list)
{
    return QString::fromUtf16(list[size_t(random.below(int(list.size())))]);
}

// Uppercases only the first UTF-16 unit, so "report" becomes "Report"; an empty word is returned
// unchanged.
inline QString capitalised(QString word)
{
    if (!word.isEmpty())
        word[0] = word[0].toUpper();
    return word;
}

// Every random draw is its own statement: the operands of + are evaluated in no fixed order, and
// the text must not depend on the compiler.
inline QString title(Random &random, Kind kind)
{
    // About 8 in 100 titles come from the international list plus a space and 0 … 99, such as
    // "Straße und Brücke 7"; this path returns after three draws.
    if (random.chance(8)) {
        const QString text = pick(random, international);
        return text + u' ' + QString::number(random.below(100));
    }
    // These draws run for every kind, even where a template ignores them, so the stream advances
    // alike; number is 1 … 9999.
    const QString number = QString::number(1 + random.below(9999));
    const QString a = pick(random, words);
    const QString b = pick(random, words);
    const QString project = pick(random, projects);
    const QString folder = pick(random, folders);
    const QString extension = pick(random, extensions);
    // Picks one of four shapes for browsers and terminals; mail adds "Re: " below 2 and turns it
    // into quarters Q1 … Q4; documents take .odt below 2.
    const int variant = random.below(4);
    switch (kind) {
    case Kind::browser: {
        // Drawn before the inner switch, so every browser title spends this draw, whichever
        // variant uses it.
        const QString site = pick(random, sites);
        switch (variant) {
        case 0:
            return QStringLiteral("Pull request #") + number + u": Fix " + a + u' ' + b + u" crash · acme/" + project
                + u" - GitHub";
        case 1:
            return QStringLiteral("How to ") + a + u" the " + b + u" in C++? - Stack Overflow";
        case 2:
            return capitalised(a) + u" (computing) - Wikipedia";
        default:
            return capitalised(a) + u' ' + b + u" guide – " + site;
        }
    }
    case Kind::editor:
        // For example "src/core/cache_index.cpp — backend".
        return folder + u'/' + a + u'_' + b + u'.' + extension + u" — " + project;
    case Kind::terminal:
        switch (variant) {
        case 0:
            return QStringLiteral("user@workstation: ~/") + project + u'/' + folder;
        case 1:
            return QStringLiteral("vim ") + a + u'.' + extension;
        case 2:
            return QStringLiteral("ssh build-") + number + u".example.net";
        default:
            return QStringLiteral("make -j2 ") + a + u" && ./" + b;
        }
    case Kind::mail: {
        const QString person = pick(random, people);
        const QString reply = variant < 2 ? QStringLiteral("Re: ") : QString();
        // With variant 1, a "budget", b "review" and person "Carol Diaz": "Re: Budget review for
        // Q2 — Carol Diaz — Inbox".
        return reply + capitalised(a) + u' ' + b + u" for Q" + QString::number(1 + variant) + u" — " + person
            + u" — Inbox";
    }
    case Kind::document:
        return capitalised(a) + u' ' + b + u' ' + number
            + (variant < 2 ? QStringLiteral(".odt") : QStringLiteral(".pdf"));
    case Kind::files:
        return QStringLiteral("~/") + project + u'/' + folder;
    }
    // Reached only by a kind outside the enumerators.
    return a;
}

// count windows from a few dozen applications, a few of them minimized or hidden.
inline QList<TabWindowItem> windows(int count, quint64 seed = 42)
{
    // The order of draws per window is app, instance, the title's draws, then bounds, minimized,
    // hidden, screen and index; inserting a draw changes every later window.
    Random random(seed);
    QList<TabWindowItem> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        const App &app = random.pick(apps);
        // With the app's position this gives the pid: Kate is at position 2, so instance 1 gives
        // 1000 + 20 + 1 = 1021.
        const int instance = random.below(3);
        // windowNumber is unique per position; every 50th window (i = 0, 50, …) belongs to the
        // active app, and lastFocusedOrder follows the list order.
        result.append(TabWindowItem({
            .windowNumber = quint32(1000 + i),
            .pid = qint32(1000 + 10 * int(&app - apps.data()) + instance),
            .appName = QString::fromUtf16(app.name),
            .bundleID = QString::fromUtf16(app.bundleID),
            .title = title(random, app.kind),
            // Braces sequence the draws left to right.
            .bounds = QRectF { double(random.below(1200)), double(25 + random.below(600)),
                double(400 + random.below(1000)), double(300 + random.below(600)) },
            .isMinimized = random.chance(5),
            .isHidden = random.chance(3),
            .isActiveApp = i % 50 == 0,
            .screenIndex = random.below(2),
            .lastFocusedOrder = i,
            .axWindowIndex = random.below(4),
        }));
    }
    return result;
}

// count titles of the same kinds, one per window.
inline QStringList titles(qsizetype count, quint64 seed = 42)
{
    // Each title spends only an app draw and the title's draws, so with the same seed these titles
    // differ from those in windows().
    Random random(seed);
    QStringList result;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        result.append(title(random, random.pick(apps).kind));
    return result;
}

// The queries the benchmarks and the comparison script type: one letter, a word prefix, a
// subsequence, two words, accented text, and one that matches nothing.
inline const QStringList queries { QStringLiteral("c"), QStringLiteral("pull"), QStringLiteral("gc"),
    QStringLiteral("report draft"), QStringLiteral("resume"), QStringLiteral("zqxj") };

} // namespace CatalogSamples
