// The text form of a row plan: JSON that reads back to an equal plan, for job files and saved runs.
#include "job/RowPlanJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Must match exactly, or RowPlanFromJson refuses the text before it checks the version.
const QString kFormatName = QStringLiteral("vorcasta-row-plan");

// Enumerations travel as words, so a text stays readable and a changed numbering cannot misread it.
template <typename E, std::size_t N> using Words = std::array<std::pair<E, const char*>, N>;

// Each table maps enumerators to words. WordOf reads it forward and Fields::Word reads it
// backward, so an enumerator missing here is written as an empty text, and that text reads back as
// a fault.
constexpr Words<TPassKind, 4> kPassWords{{{TPassKind::Measure, "measure"},
                                          {TPassKind::Encode, "encode"},
                                          {TPassKind::MeasureOutput, "measure-output"},
                                          {TPassKind::Verify, "verify"}}};
constexpr Words<CommandLine::Kind, 3> kPieceWords{{{CommandLine::Kind::Options, "options"},
                                                   {CommandLine::Kind::Path, "path"},
                                                   {CommandLine::Kind::Value, "value"}}};
constexpr Words<TNameOutcome, 7> kNamingWords{{{TNameOutcome::New, "new"},
                                               {TNameOutcome::Renamed, "renamed"},
                                               {TNameOutcome::Overwritten, "overwritten"},
                                               {TNameOutcome::Skip, "skip"},
                                               {TNameOutcome::FolderError, "folder-error"},
                                               {TNameOutcome::NoFreeName, "no-free-name"},
                                               {TNameOutcome::OutsideOutputFolder, "outside-output-folder"}}};
constexpr Words<TGainNote, 7> kGainWords{{{TGainNote::None, "none"},
                                          {TGainNote::NotAsked, "not-asked"},
                                          {TGainNote::FormatCannot, "format-cannot"},
                                          {TGainNote::TooQuiet, "too-quiet"},
                                          {TGainNote::Dynamic, "dynamic"},
                                          {TGainNote::OnePass, "one-pass"},
                                          {TGainNote::Measuring, "measuring"}}};
constexpr Words<TTagMode, 3> kTagModeWords{
    {{kTagCopyFromSource, "copy"}, {kTagAddCustom, "custom"}, {kTagNoMetadata, "none"}}};
constexpr Words<TMP3TagsToWrite, 3> kMp3TagWords{
    {{mttwID3v1, "id3v1"}, {mttwID3v2, "id3v2"}, {mttwBoth, "both"}}};
constexpr Words<TAACTagsToWrite, 3> kAacTagWords{{{attwAPE, "ape"}, {attwID3, "id3"}, {atteBoth, "both"}}};

// A value not in the table gives an empty text, which Fields::Word then rejects.
template <typename E, std::size_t N> QString WordOf(const Words<E, N>& words, E value)
{
    for (const auto& [v, word] : words)
        if (v == value)
            return QString::fromLatin1(word);
    return {};
}

// JSON has no infinity: a silent file's true peak (-inf) is written as a word.
QJsonValue NumberValue(double value)
{
    // Finite values stay JSON numbers. Fields::Number turns the three words that replace the rest
    // back into doubles, so non-finite values round-trip too.
    if (std::isfinite(value))
        return value;
    if (std::isnan(value))
        return QStringLiteral("nan");
    // NaN is handled first because value > 0 is false for it, and the test here would otherwise
    // write it as "-inf".
    return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
}

QJsonArray CommandToJson(const CommandLine& command)
{
    // Each piece keeps its kind beside its text, so CommandFromJson can rebuild the line with the
    // matching adder, piece by piece and in order.
    QJsonArray pieces;
    for (const CommandLine::Item& item : command.Items())
        pieces.append(QJsonObject{{QStringLiteral("kind"), WordOf(kPieceWords, item.kind)},
                                  {QStringLiteral("text"), item.text}});
    return pieces;
}

QJsonObject TagSettingsToJson(const TagSettings& s)
{
    // Every field is written, even empty texts, because the reader requires all of them except
    // "overrides".
    return {{QStringLiteral("tagMode"), WordOf(kTagModeWords, s.tagMode)},
            {QStringLiteral("artist"), s.artist},
            {QStringLiteral("album"), s.album},
            {QStringLiteral("title"), s.title},
            {QStringLiteral("year"), s.year},
            {QStringLiteral("trackNo"), s.trackNo},
            {QStringLiteral("trackCount"), s.trackCount},
            {QStringLiteral("genre"), s.genre},
            {QStringLiteral("comment"), s.comment},
            {QStringLiteral("autoNumbering"), s.autoNumbering},
            {QStringLiteral("addEncoderInfo"), s.addEncoderInfo},
            {QStringLiteral("mp3TagsToWrite"), WordOf(kMp3TagWords, s.mp3TagsToWrite)},
            {QStringLiteral("aacTagsToWrite"), WordOf(kAacTagWords, s.aacTagsToWrite)},
            {QStringLiteral("coverFile"), s.coverFile},
            {QStringLiteral("overrides"), qint64(s.overrides)}};
}

QJsonObject CueToJson(const TCueRowFacts& c)
{
    return {{QStringLiteral("startFrame"), c.startFrame},
            {QStringLiteral("endFrame"), c.endFrame},
            {QStringLiteral("performer"), c.performer},
            {QStringLiteral("songwriter"), c.songwriter},
            {QStringLiteral("album"), c.album},
            {QStringLiteral("date"), c.date},
            {QStringLiteral("genre"), c.genre},
            {QStringLiteral("disc"), c.disc},
            {QStringLiteral("discs"), c.discs}};
}

QJsonObject TagsToJson(const TPlanTags& t)
{
    QJsonObject tags{{QStringLiteral("write"), t.write},
                     {QStringLiteral("settings"), TagSettingsToJson(t.settings)},
                     {QStringLiteral("coverFile"), t.coverFile},
                     {QStringLiteral("loudnessTags"), t.loudnessTags},
                     {QStringLiteral("paramsAudio"), t.paramsAudio},
                     {QStringLiteral("rowIndex"), t.rowIndex},
                     {QStringLiteral("rowCount"), t.rowCount},
                     {QStringLiteral("chapterCount"), t.chapterCount},
                     {QStringLiteral("chapter"), t.chapter},
                     {QStringLiteral("chapterNo"), t.chapterNo},
                     {QStringLiteral("chapterTitle"), t.chapterTitle}};
    // Cue facts are written only for a start frame of zero or more. Without the key, TagsFromJson
    // leaves t.cue default-constructed.
    if (t.cue.startFrame >= 0)
        tags.insert(QStringLiteral("cue"), CueToJson(t.cue));
    return tags;
}

// Reads the values of one object, keeping the first fault with the path of its key. After a fault
// every read gives a default, so a reader goes on to its end without checks between the fields.
class Fields
{
  public:
    // Nested objects and list elements get the same error pointer, so the first fault anywhere in
    // the tree is the one kept. The caller owns that string and must keep it alive while any
    // Fields uses it.
    Fields(QJsonObject object, QString where, QString* error)
        : m_object(std::move(object)), m_where(std::move(where)), m_error(error)
    {
    }

    bool Has(const char* key) const { return m_object.contains(QLatin1String(key)); }

    QString Text(const char* key) { return Need(key, QJsonValue::String, "a text").toString(); }
    bool Flag(const char* key) { return Need(key, QJsonValue::Bool, "true or false").toBool(); }

    qint64 Integer(const char* key)
    {
        const QJsonValue value = Need(key, QJsonValue::Double, "a whole number");
        // Two defaults differ only when the value is not a whole number.
        const qint64 number = value.toInteger(0);
        // toInteger returns its default for a value that is not whole: 2.5 gives 0 and 1 and
        // fails, while 3 gives 3 both times. A missing or mistyped key skips this check, because
        // Need has already recorded it.
        if (value.isDouble() && number != value.toInteger(1))
            Fail(key, "a whole number");
        return number;
    }

    int Int(const char* key)
    {
        const qint64 number = Integer(key);
        // Narrows to int: 3000000000 passes Integer but fails here and reads as 0.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Fail(key, "a whole number in range");
            return 0;
        }
        return int(number);
    }

    double Number(const char* key)
    {
        // Not read through Need, because a number may also arrive as one of NumberValue's words. A
        // missing key has an empty text and ends in a "missing" fault; a bool, a list or any other
        // word ends in "not a number".
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isDouble())
            return value.toDouble();
        const QString word = value.toString();
        if (word == QLatin1String("inf"))
            return std::numeric_limits<double>::infinity();
        if (word == QLatin1String("-inf"))
            return -std::numeric_limits<double>::infinity();
        if (word == QLatin1String("nan"))
            return std::numeric_limits<double>::quiet_NaN();
        Fail(key, value.isUndefined() ? nullptr : "a number");
        return 0;
    }

    std::optional<double> OptionalNumber(const char* key)
    {
        // Absent gives nullopt, which is how the writer marks an unset value. A key that is
        // present must still hold a valid number or word.
        if (!Has(key))
            return std::nullopt;
        return Number(key);
    }

    Fields Object(const char* key)
    {
        // On a fault the child wraps an empty object, and because the shared error is already set,
        // every read through it gives a default. Its path extends this one, e.g. "tags.settings".
        return Fields(Need(key, QJsonValue::Object, "an object").toObject(), Path(key), m_error);
    }

    QJsonArray Array(const char* key) { return Need(key, QJsonValue::Array, "a list").toArray(); }

    template <typename E, std::size_t N> E Word(const char* key, const Words<E, N>& words)
    {
        // A missing or non-text key has already failed in Text, and an unknown word fails here.
        // Either way the table's first enumerator comes back as a placeholder.
        const QString word = Text(key);
        for (const auto& [value, w] : words)
            if (word == QLatin1String(w))
                return value;
        if (Ok())
            Fail(key, "one of its known words");
        return words.front().first;
    }

    bool Ok() const { return m_error->isEmpty(); }
    // At the top level the path is empty, so keys stand alone; deeper keys are joined with dots,
    // e.g. "tags.cue.disc".
    QString Path(const QString& key) const { return m_where.isEmpty() ? key : m_where + QChar('.') + key; }
    QString* Error() const { return m_error; }

    // what: the value it should have been; null: the key is missing.
    void Fail(const char* key, const char* what)
    {
        // Only the first fault is kept, so the message names the earliest bad key in read order.
        if (!Ok())
            return;
        const QString path = Path(QLatin1String(key));
        *m_error = what ? QStringLiteral("\"%1\" is not %2").arg(path, QLatin1String(what))
                        : QStringLiteral("\"%1\" is missing").arg(path);
    }

  private:
    QJsonValue Need(const char* key, QJsonValue::Type type, const char* what)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        // The type must match exactly: the text "3" is not a whole number, and null counts as
        // present but mistyped.
        if (value.type() == type)
            return value;
        Fail(key, value.isUndefined() ? nullptr : what);
        // A default QJsonValue is null, so toString, toBool, toObject and toArray all give their
        // empty defaults.
        return {};
    }

    QJsonObject m_object;
    QString m_where;
    QString* m_error;
};

// An element of a list, read as an object of its own.
Fields Element(const QJsonArray& list, qsizetype i, const Fields& owner, const char* key)
{
    // Called on a pass whose path is "passes[2]", element 1 of "args" gets the path
    // "passes[2].args[1]".
    const QString path = owner.Path(QLatin1String(key)) + QStringLiteral("[%1]").arg(i);
    // A non-object element records its own fault. toObject then gives an empty object, and every
    // read of it quietly returns a default.
    if (!list[i].isObject() && owner.Ok())
        *owner.Error() = QStringLiteral("\"%1\" is not an object").arg(path);
    return Fields(list[i].toObject(), path, owner.Error());
}

CommandLine CommandFromJson(Fields& pass)
{
    CommandLine command;
    const QJsonArray pieces = pass.Array("args");
    // Stops at the first fault, so nothing more of a broken list is read.
    for (qsizetype i = 0; i < pieces.size() && pass.Ok(); ++i) {
        Fields piece = Element(pieces, i, pass, "args");
        const CommandLine::Kind kind = piece.Word("kind", kPieceWords);
        const QString text = piece.Text("text");
        if (kind == CommandLine::Kind::Options)
            command.AddOptions(text);
        else if (kind == CommandLine::Kind::Path)
            command.AddPath(text);
        else
            command.AddValue(text);
    }
    return command;
}

QList<TPlanPass> PassesFromJson(Fields& plan)
{
    QList<TPlanPass> passes;
    const QJsonArray list = plan.Array("passes");
    for (qsizetype i = 0; i < list.size() && plan.Ok(); ++i) {
        Fields pass = Element(list, i, plan, "passes");
        TPlanPass read;
        // The kind is read before the order check below. That check compares enumerator values, so
        // an equal kind (a repeated pass) fails as well as a lower one.
        read.kind = pass.Word("kind", kPassWords);
        read.args = CommandFromJson(pass);
        // The runner takes the passes as they come: each kind once, in the order they must run.
        if (pass.Ok() && !passes.isEmpty() && int(passes.last().kind) >= int(read.kind))
            pass.Fail("kind", "after the kind before it (measure, encode, measure-output, verify)");
        // Appended even after a fault; RowPlanFromJson discards the whole plan once the shared
        // error is set.
        passes << read;
    }
    return passes;
}

// Takes Fields by value, but the copy shares the error pointer, so its faults still reach the
// caller.
TagSettings TagSettingsFromJson(Fields f)
{
    TagSettings s;
    s.tagMode = f.Word("tagMode", kTagModeWords);
    s.artist = f.Text("artist");
    s.album = f.Text("album");
    s.title = f.Text("title");
    s.year = f.Text("year");
    s.trackNo = f.Text("trackNo");
    s.trackCount = f.Text("trackCount");
    s.genre = f.Text("genre");
    s.comment = f.Text("comment");
    s.autoNumbering = f.Flag("autoNumbering");
    s.addEncoderInfo = f.Flag("addEncoderInfo");
    s.mp3TagsToWrite = f.Word("mp3TagsToWrite", kMp3TagWords);
    s.aacTagsToWrite = f.Word("aacTagsToWrite", kAacTagWords);
    s.coverFile = f.Text("coverFile");
    // Plans written before the given fields went over copied tags have none.
    if (f.Has("overrides"))
        s.overrides = unsigned(f.Int("overrides"));
    return s;
}

TPlanTags TagsFromJson(Fields f)
{
    TPlanTags t;
    t.write = f.Flag("write");
    // Read from its own nested object, so its faults carry the "tags.settings." prefix.
    t.settings = TagSettingsFromJson(f.Object("settings"));
    t.coverFile = f.Text("coverFile");
    t.loudnessTags = f.Flag("loudnessTags");
    t.paramsAudio = f.Text("paramsAudio");
    t.rowIndex = f.Int("rowIndex");
    t.rowCount = f.Int("rowCount");
    t.chapterCount = f.Int("chapterCount");
    t.chapter = f.Flag("chapter");
    t.chapterNo = f.Int("chapterNo");
    t.chapterTitle = f.Text("chapterTitle");
    // Only a sheet's track has one.
    if (f.Has("cue")) {
        // The key's presence decides here. This mirrors the writer, which writes the key only for
        // a start frame of zero or more.
        Fields c = f.Object("cue");
        t.cue.startFrame = c.Integer("startFrame");
        t.cue.endFrame = c.Integer("endFrame");
        t.cue.performer = c.Text("performer");
        t.cue.songwriter = c.Text("songwriter");
        t.cue.album = c.Text("album");
        t.cue.date = c.Text("date");
        t.cue.genre = c.Text("genre");
        t.cue.disc = c.Int("disc");
        t.cue.discs = c.Int("discs");
    }
    return t;
}

std::optional<TLoudnessMeasure> LoudnessFromJson(Fields& plan)
{
    // An absent object reads as nullopt, because the writer leaves it out when plan.loudness is
    // empty.
    if (!plan.Has("loudness"))
        return std::nullopt;
    Fields f = plan.Object("loudness");
    TLoudnessMeasure measure;
    measure.integrated = f.Number("integrated");
    measure.truePeak = f.Number("truePeak");
    // integrated and truePeak are required. range and threshold fall back to 0 and -70 when
    // absent, although the writer always writes all four.
    measure.range = f.OptionalNumber("range").value_or(0);
    measure.threshold = f.OptionalNumber("threshold").value_or(-70);
    return measure;
}

TRowPlanRec PlanFromJson(Fields& f)
{
    TRowPlanRec plan;
    // Keys are read in a fixed order and only the first fault is kept, so the reported key is the
    // first bad one in this order, not in the text's order.
    plan.index = f.Int("index");
    plan.fileNo = f.Int("fileNo");
    plan.input = f.Text("input");
    plan.output = f.Text("output");
    plan.naming = f.Word("naming", kNamingWords);
    plan.inKeptSubFolder = f.Flag("inKeptSubFolder");
    plan.ffmpeg = f.Text("ffmpeg");
    plan.passes = PassesFromJson(f);
    plan.measureOnly = f.Flag("measureOnly");
    plan.scriptOnly = f.Flag("scriptOnly");
    plan.readPasses = f.Int("readPasses");
    plan.progressSeconds = f.Integer("progressSeconds");
    plan.expectedSeconds = f.Number("expectedSeconds");
    plan.settingsInvalid = f.Flag("settingsInvalid");
    plan.normalize = f.Flag("normalize");
    plan.loudness = LoudnessFromJson(f);
    // Like loudness, gainDb and ceilingDb are left out when unset and read back as nullopt.
    plan.gainDb = f.OptionalNumber("gainDb");
    plan.gainNote = f.Word("gainNote", kGainWords);
    plan.ceilingDb = f.OptionalNumber("ceilingDb");
    plan.tags = TagsFromJson(f.Object("tags"));
    plan.verify = f.Flag("verify");
    plan.keepDates = f.Flag("keepDates");
    return plan;
}

} // namespace

QByteArray RowPlanToJson(const TRowPlanRec& plan)
{
    // Each pass becomes its kind word plus its typed command pieces, in plan order. The reader
    // refuses the text unless the kinds keep their strict order.
    QJsonArray passes;
    for (const TPlanPass& pass : plan.passes)
        passes.append(QJsonObject{{QStringLiteral("kind"), WordOf(kPassWords, pass.kind)},
                                  {QStringLiteral("args"), CommandToJson(pass.args)}});
    // QJsonObject keeps its keys sorted, so the text never depends on the order they were set in.
    QJsonObject o{{QStringLiteral("format"), kFormatName},
                  {QStringLiteral("version"), kRowPlanJsonVersion},
                  {QStringLiteral("index"), plan.index},
                  {QStringLiteral("fileNo"), plan.fileNo},
                  {QStringLiteral("input"), plan.input},
                  {QStringLiteral("output"), plan.output},
                  {QStringLiteral("naming"), WordOf(kNamingWords, plan.naming)},
                  {QStringLiteral("inKeptSubFolder"), plan.inKeptSubFolder},
                  {QStringLiteral("ffmpeg"), plan.ffmpeg},
                  {QStringLiteral("passes"), passes},
                  {QStringLiteral("measureOnly"), plan.measureOnly},
                  {QStringLiteral("scriptOnly"), plan.scriptOnly},
                  {QStringLiteral("readPasses"), plan.readPasses},
                  {QStringLiteral("progressSeconds"), plan.progressSeconds},
                  {QStringLiteral("expectedSeconds"), NumberValue(plan.expectedSeconds)},
                  {QStringLiteral("settingsInvalid"), plan.settingsInvalid},
                  {QStringLiteral("normalize"), plan.normalize},
                  {QStringLiteral("gainNote"), WordOf(kGainWords, plan.gainNote)},
                  {QStringLiteral("tags"), TagsToJson(plan.tags)},
                  {QStringLiteral("verify"), plan.verify},
                  {QStringLiteral("keepDates"), plan.keepDates}};
    // Only optionals that are set get written, so an absent key reads back as nullopt and an unset
    // value stays distinct from a set one.
    if (plan.loudness)
        o.insert(QStringLiteral("loudness"),
                 QJsonObject{{QStringLiteral("integrated"), NumberValue(plan.loudness->integrated)},
                             {QStringLiteral("truePeak"), NumberValue(plan.loudness->truePeak)},
                             {QStringLiteral("range"), NumberValue(plan.loudness->range)},
                             {QStringLiteral("threshold"), NumberValue(plan.loudness->threshold)}});
    if (plan.gainDb)
        o.insert(QStringLiteral("gainDb"), NumberValue(*plan.gainDb));
    if (plan.ceilingDb)
        o.insert(QStringLiteral("ceilingDb"), NumberValue(*plan.ceilingDb));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<TRowPlanRec> RowPlanFromJson(const QByteArray& text, QString* error)
{
    // Holds the first field fault. It is kept apart from *error so that error may be null and the
    // prefix is added only once, in fail.
    QString fault;
    const auto fail = [error](const QString& message) -> std::optional<TRowPlanRec> {
        // With a null error, the caller learns of a failure only from the nullopt.
        if (error)
            *error = QStringLiteral("Not a readable row plan: ") + message;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return fail(QStringLiteral("the text is not a JSON object"));
    Fields fields(document.object(), {}, &fault);
    // Format is checked first so that any other JSON object is reported as not a row plan, not by
    // its first missing key. A missing or non-text "format" leaves its own fault; a different text
    // leaves fault empty and gets the message built here.
    if (fields.Text("format") != kFormatName)
        return fail(fault.isEmpty() ? QStringLiteral("\"format\" is not \"%1\"").arg(kFormatName) : fault);
    // Version is checked before the fields so that a text of another version reports its number,
    // e.g. "version 2, this program reads version 1", rather than a field it lacks.
    if (const int version = fields.Int("version"); version != kRowPlanJsonVersion)
        return fail(fault.isEmpty() ? QStringLiteral("version %1, this program reads version %2")
                                          .arg(version)
                                          .arg(kRowPlanJsonVersion)
                                    : fault);
    // Reads the whole plan with no checks between fields. Only the fault string, tested
    // afterwards, decides whether the plan is returned.
    TRowPlanRec plan = PlanFromJson(fields);
    if (!fault.isEmpty())
        return fail(fault);
    return plan;
}
