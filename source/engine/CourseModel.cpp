/*
 * Holds one open course as a value tree of sentences, plus two parallel arrays of views built from
 * it: a strip view and a page view for each sentence. Loading parses the course text, opens its
 * audio and waveform overview, builds the tree and then the views. Every later edit goes through
 * the tree, and its listener callbacks update the views, the selection, the cursor, the usage
 * counts and the owning controller. Each change marks the course text as changed and restarts a
 * short timer that writes the file once no mouse button is held. The views report drags, splits,
 * clicks and text edits back through listener methods, which find the view's index and write into
 * the tree.
 */
#include "engine/CourseModel.h"

#include "engine/CourseModelRules.h"
#include "engine/CourseTextNumbers.h"
#include "engine/DocumentManager.h"
#include "engine/FileReplacement.h"
#include "engine/GlobalData.h"
#include "engine/SafeXml.h"
#include "engine/SystemModel.h"
#include "platform/OutsideFile.h"
#include "workspace/CourseController.h"
#include "workspace/Main.h"
#include "workspace/sentences/LearnSentence.h"
#include "workspace/sentences/ReviewSentence.h"
#include "workspace/sentences/ThumbSentence.h"

// These names double as the XML attribute names of the course text, since fromXml and createXml
// map attributes and properties one to one.
const juce::Identifier CourseModel::COURSE("COURSE");
const juce::Identifier CourseModel::SENTENCE("SENTENCE");

const juce::Identifier CourseModel::AudioFile("AudioFile");
const juce::Identifier CourseModel::LearnDate("LearnDate");
const juce::Identifier CourseModel::CourseName("CourseName");
const juce::Identifier CourseModel::CourseLength("CourseLength");
const juce::Identifier CourseModel::CourseSeconds("CourseSeconds");
const juce::Identifier CourseModel::TotalSentences("TotalSentences");
const juce::Identifier CourseModel::TotalNeedReview("TotalNeedReview");
const juce::Identifier CourseModel::NextNeedReview("NextNeedReview");
const juce::Identifier CourseModel::NowStatus("NowStatus");
const juce::Identifier CourseModel::Notes("Notes");

const juce::Identifier CourseModel::StartSamples("StartSamples");
const juce::Identifier CourseModel::EndSamples("EndSamples");
const juce::Identifier CourseModel::EnglishText("EnglishText");
const juce::Identifier CourseModel::ChineseText("ChineseText");
const juce::Identifier CourseModel::NeedReview("NeedReview");
const juce::Identifier CourseModel::NextIntervalDays("NextIntervalDays");
const juce::Identifier CourseModel::TotalReviews("TotalReviews");
const juce::Identifier CourseModel::CorrectTimes("CorrectTimes");

const juce::Identifier CourseModel::NextReviewDate("NextReviewDate");

namespace
{
// Every change restarts this timer, so a burst of edits less than 100 ms apart is written once,
// after the last one.
const int saveDelayMs = 100;
const int overviewCacheSize = 3;
// One overview point per 1024 samples: at 44100 Hz that is about 43 points a second.
const int samplesPerOverviewPoint = 1024;
void showLoadFailure(const juce::String& message)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::InfoIcon, TRANS("Load course failed."),
                                      message);
}

bool mouseButtonHeld()
{
    // Both the modifier state and any dragging mouse source are checked, so either kind of press
    // holds the save back.
    return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() ||
           juce::Desktop::getInstance().getNumDraggingMouseSources() > 0;
}

// The usage statistics follow the unfamiliar sentences and the time spent with the course.
void countUnfamiliarSentence(bool added)
{
    // With no system model the counts are left as they are.
    if (systemModel == nullptr)
        return;
    if (added)
        systemModel->reviewSentenceAddOne();
    else
        systemModel->reviewSentenceMinusOne();
}

/** Takes a view off the screen before it is deleted. A component deleted while its window is
    shown asks the window system, for itself and for each of its children, whether the window is
    minimised: a round trip each, which made removing hundreds of sentences slow. Hidden and
    detached first, it asks nothing. */
void detachView(juce::Component* view)
{
    if (view == nullptr)
        return;
    view->setVisible(false);
    if (auto* parent = view->getParentComponent())
        parent->removeChildComponent(view);
}

void deleteAllViews(juce::OwnedArray<SentenceComponent>& views)
{
    // Each view is detached before the owned array deletes them all.
    for (auto* view : views)
        detachView(view);
    views.clear();
}

void restartUsageTiming(bool learning)
{
    if (systemModel == nullptr)
        return;
    // Closes the timed span in the current mode and opens the next one, so usage time is booked at
    // each save.
    systemModel->stopTiming(learning);
    systemModel->startTiming();
}
} // namespace

using namespace courseModelRules;

CourseModel::CourseModel(CourseController* controller)
    : course(COURSE), owner(controller), thumbnailCache(overviewCacheSize),
      thumbnail(samplesPerOverviewPoint, *formatManager, thumbnailCache)
{
    jassert(owner != nullptr);
    // The store gets a description of what it guards and a writer; both read courseFile when they
    // are called, so they follow whichever course is open.
    courseTextStore = std::make_unique<LearnerDataWrites::Store>(
        [this]
        {
            return TRANS("The course text (sentences, texts, notes and reviews)") + "\r\n" +
                   courseFile.getFullPathName();
        },
        [this] { return writeCourseTextTo(courseFile); });
}

CourseModel::~CourseModel()
{
    // Timer and listener go first, so no save or view update runs while the views are deleted.
    stopTimer();
    course.removeListener(this);
    // Without a word: qZ is ending, and the learner was asked before about what stays unsaved.
    if (courseFile.existsAsFile())
        writeCourseTextTo(courseFile);
    // The views draw from the overview, which goes before the arrays would.
    deleteAllViews(thumbs);
    deleteAllViews(pages);
}

//==============================================================================
bool CourseModel::loadCourseTextFile(const juce::File& file)
{
    const auto xml = SafeXml::parse(file);
    // A file that doesn't parse or has no audio attribute is rejected before the open course is
    // touched.
    if (xml == nullptr || !xml->hasAttribute(AudioFile.toString()))
    {
        showLoadFailure(TRANS("Invalid course text file!"));
        return false;
    }

    // From here on the previous course is closed, so each later failure leaves no course open and
    // courseFile empty.
    courseModelReset();

    CourseTextNumbers::keepWithinInt(*xml);
    // A missing NowStatus reads as 0, so such a course opens in learning mode; this must come
    // before courseAudioFile, which depends on it.
    learning = xml->getIntAttribute(NowStatus) == 0;
    const auto stem = file.getFileNameWithoutExtension();
    const auto audioFile = courseAudioFile(file, xml->getStringAttribute(AudioFile));

    reader.reset(OutsideFile::createAudioReader(*formatManager, audioFile));
    if (reader == nullptr)
    {
        showLoadFailure(audioFile.getFullPathName() + lineBreak + lineBreak +
                        TRANS("This file is missing or doesn't contain any valid audio file info!"));
        return false;
    }

    // The overview is found by the text's stem in the temporary folder: a text named lesson.xml
    // needs lesson.smg.
    const auto waveformFile = DocumentManager::TempDir().getChildFile(stem + ".smg");
    if (!waveformFile.existsAsFile())
    {
        showLoadFailure(waveformFile.getFullPathName() + lineBreak + lineBreak +
                        TRANS("Can't find the audio thumbnail file!"));
        return false;
    }
    loadWaveformFile(waveformFile);

    CourseTextNumbers::keepSentencesWithin(*xml, reader->lengthInSamples);
    // The listener is added only after the tree is replaced, so loading raises no per-sentence
    // callbacks; the loop below builds the views instead.
    course = juce::ValueTree::fromXml(*xml);
    GlobalData::courseAudioSampleRate = reader->sampleRate;
    course.addListener(this);
    courseFile = file;

    // Views are inserted at rising indices, which keeps thumbs, pages and the tree's children
    // aligned.
    for (int i = 0; i < course.getNumChildren(); ++i)
        createViews(i);

    // A review starts at its first due sentence.
    if (learning || !stillHasDueSentence() || !selectFirstDueSentence())
        selectSentence(0, true);
    return true;
}

juce::File CourseModel::courseAudioFile(const juce::File& text, const juce::String& audioPath) const
{
    // A course in review plays the audio rendered when it was archived.
    if (!learning)
        return DocumentManager::TempDir().getChildFile(text.getFileNameWithoutExtension() + ".ogg");
    // A learning course plays the audio at its stored absolute path; a relative or empty path
    // gives no file.
    if (juce::File::isAbsolutePath(audioPath))
        return juce::File(audioPath);
    return {};
}

bool CourseModel::loadWaveformFile(const juce::File& waveformFile)
{
    auto stream = OutsideFile::open(waveformFile, OutsideFile::anySize);
    if (stream == nullptr)
        return false;
    // The decompressor takes ownership of the released stream and reads zlib-wrapped data.
    juce::GZIPDecompressorInputStream zlib(stream.release(), true,
                                           juce::GZIPDecompressorInputStream::zlibFormat);
    return thumbnail.loadFrom(zlib);
}

void CourseModel::createViews(int index)
{
    // Must run after the child is in the tree; the new views go in at its index and shift the
    // later ones up.
    const auto sentence = course.getChild(index);
    const int start = sentence[StartSamples];
    const int end = sentence[EndSamples];
    const bool unfamiliar = sentence[NeedReview];

    auto* thumb = new ThumbSentence(thumbnail, start, end);
    thumb->needReview(unfamiliar);
    thumb->addListener(this);
    thumbs.insert(index, thumb);

    PageSentence* page = nullptr;
    // The page kind follows the mode at the time the views are made; a review page is also told
    // whether the sentence is due.
    if (learning)
        page = new LearnSentence(thumbnail, start, end);
    else
        page = new ReviewSentence(thumbnail, start, end, unfamiliarIsDue(index));
    page->setOrginText(sentence[EnglishText].toString(), false);
    page->setTransText(sentence[ChineseText].toString(), false);
    page->needReview(unfamiliar);
    page->addListener(this);
    pages.insert(index, page);
}

void CourseModel::courseModelReset()
{
    // The listener goes first, so clearing the tree raises no child-removed callbacks against
    // views about to be deleted.
    course.removeListener(this);
    course.removeAllChildren(nullptr);
    course.removeAllProperties(nullptr);
    reader.reset();
    // The course is closed: what it held is no longer the learner's to lose.
    courseFile = juce::File();
    courseTextStore->drop();
    deleteAllViews(thumbs);
    deleteAllViews(pages);
    // -1 marks no selection; getCurrentSentence then returns null, since an out-of-range index on
    // an owned array gives nullptr.
    selected = -1;
    // The undo steps refer to the closed tree.
    undoManager->clearUndoHistory();
}

bool CourseModel::saveCourseTextFile() const
{
    // The working set may have been deleted while the course was open (cleared, archived, or
    // removed by hand); writing the text would bring part of it back.
    if (!courseFile.existsAsFile())
    {
        // The pending change is dropped as well, so the store keeps nothing to write.
        courseTextStore->drop();
        return false;
    }
    return courseTextStore->save().wasOk();
}

juce::Result CourseModel::writeCourseTextTo(const juce::File& target) const
{
    // An invalid tree gives no XML.
    const auto xml = course.createXml();
    if (xml == nullptr)
        return juce::Result::fail("The course has no data to write.");
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    // Not the framework's own file write: it leaves a scratch file named like a course text
    // beside it when the process is killed.
    return FileReplacement::writeOnto(target,
                                      [&](juce::OutputStream& out)
                                      {
                                          xml->writeTo(out, format);
                                          return true;
                                      });
}

//==============================================================================
const juce::var& CourseModel::getValue(int index, const juce::Identifier& key) const
{
    // -1 addresses the course root; an index with no child gives an invalid tree, whose property
    // reads as a null var.
    if (index == -1)
        return course.getProperty(key);
    return course.getChild(index).getProperty(key);
}

void CourseModel::setValue(int index, const juce::Identifier& key, const juce::var& value, bool undoable)
{
    auto tree = index == -1 ? course : course.getChild(index);
    // An index with no child, or an unchanged value, writes nothing, so no undo step or callback
    // follows.
    if (!tree.isValid() || tree.getProperty(key) == value)
        return;
    tree.setProperty(key, value, undoable ? undoManager : nullptr);
}

void CourseModel::selectSentence(int index, bool remember)
{
    // Checked against both arrays, since the two are indexed alike.
    if (index < 0 || index >= thumbs.size() || index >= pages.size())
        return;

    for (auto* view : thumbs)
        view->setSelected(false);
    for (auto* view : pages)
        view->setSelected(false);
    thumbs.getUnchecked(index)->setSelected(true);
    pages.getUnchecked(index)->setSelected(true);

    // With remember false the views are highlighted but selected keeps the earlier index.
    if (remember)
        selected = index;
}

SentenceComponent* CourseModel::getCurrentSentence(bool thumb) const
{
    return thumb ? thumbs[selected] : pages[selected];
}

juce::File CourseModel::getCourseThumbFile() const
{
    return DocumentManager::getCourseFile(DocumentManager::waveformFile);
}

juce::AudioFormatReader* CourseModel::getSentenceAudioReader(int index) const
{
    if (!isValidIndex(index) || reader == nullptr)
        return nullptr;
    const int start = getInt(index, StartSamples);
    // A hand-written text could hold an end before the start; the reader then holds nothing.
    const auto length = juce::jmax((juce::int64)0, (juce::int64)getInt(index, EndSamples) - start + 1);
    // The caller owns the returned reader; it borrows the course reader, which must outlive it.
    return new juce::AudioSubsectionReader(reader.get(), start, length, false);
}

//==============================================================================
double CourseModel::getCourseSeconds() const
{
    return GlobalData::samplesToSeconds(getInt(-1, CourseLength));
}

double CourseModel::getSelectedLength() const
{
    if (!isValidIndex(selected))
        return 0.0;
    return GlobalData::samplesToSeconds(getInt(selected, EndSamples) - getInt(selected, StartSamples) + 1);
}

int CourseModel::getSentenceLengthSamples(int index) const
{
    if (!isValidIndex(index))
        return 0;
    return getInt(index, EndSamples) - getInt(index, StartSamples);
}

double CourseModel::getSentenceLengthSeconds(int index) const
{
    return GlobalData::samplesToSeconds(getSentenceLengthSamples(index));
}

double CourseModel::getSentenceStartSeconds(int index) const
{
    // Read from the strip view, not from the tree.
    if (auto* view = thumbs[index])
        return GlobalData::samplesToSeconds(view->start);
    return 0.0;
}

double CourseModel::getSentenceEndSeconds(int index) const
{
    if (auto* view = thumbs[index])
        return GlobalData::samplesToSeconds(view->end);
    return 0.0;
}

//==============================================================================
void CourseModel::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // Root changes restart the save timer here; sentence changes do it in sentencePropertyChanged.
    if (tree == course)
    {
        coursePropertyChanged(property);
        restartSaveTimer();
    }
    else if (tree.getParent() == course)
    {
        // Only direct children of the course count as sentences; deeper trees are ignored.
        sentencePropertyChanged(course.indexOf(tree), property);
    }
}

void CourseModel::coursePropertyChanged(const juce::Identifier& property)
{
    if (property == TotalNeedReview)
        owner->unfamiliarNumberChanged();
    else if (property == CourseName)
        owner->setTitleBarText(true);
    else if (property == CourseLength)
        owner->lengthChanged();
    else if (property == Notes)
        owner->showOrHideNoteMarker();
}

void CourseModel::sentencePropertyChanged(int index, const juce::Identifier& property)
{
    auto* thumb = thumbs[index];
    auto* page = getPage(index);
    // A change to a sentence that has no views is ignored.
    if (thumb == nullptr || page == nullptr)
        return;

    const auto& value = getValue(index, property);
    if (property == StartSamples)
    {
        thumb->setStartSamples(value);
        page->setStartSamples(value);
    }
    else if (property == EndSamples)
    {
        thumb->setEndSamples(value);
        page->setEndSamples(value);
    }
    else if (property == EnglishText)
    {
        page->setOrginText(value.toString(), false);
    }
    else if (property == ChineseText)
    {
        page->setTransText(value.toString(), false);
    }
    else if (property == NeedReview)
    {
        // Every change of the flag, its undo and redo included, comes with other changes in the
        // same step; those select the sentence and restart the save timer.
        const bool unfamiliar = value;
        thumb->needReview(unfamiliar);
        page->needReview(unfamiliar);
        countUnfamiliarSentence(unfamiliar);
        return;
    }

    // Limit and text changes select the edited sentence, re-lay the views, move the cursor to it
    // and schedule a save.
    selectSentence(index, true);
    owner->resizeViews();
    moveCursorToSentence(index);
    restartSaveTimer();
}

void CourseModel::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child)
{
    if (parent != course)
        return;

    // Read after the child is in place, so it is the index the views must take.
    const int index = course.indexOf(child);
    createViews(index);
    selectSentence(index, true);
    owner->sentenceAdded(index);
    moveCursorToSentence(index);
    // Only a sentence that arrives marked unfamiliar raises the count.
    if (static_cast<bool>(child[NeedReview]))
        countUnfamiliarSentence(true);
    restartSaveTimer();
}

void CourseModel::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int formerIndex)
{
    if (parent != course)
        return;

    // The views are found by their start. When two sentences share a start (boundary moves
    // without the neighbour's limit allow that), the former index tells which one went.
    const int removedStart = child[StartSamples];
    // Worked through: sentences at indices 3 and 4 both start at 5000, and the one formerly at 4
    // goes; thumbs[4] still holds its view and its start matches, so k is 4 and not 3. Only
    // without that match does the loop search from the end.
    int k = -1;
    if (auto* view = thumbs[formerIndex]; view != nullptr && view->start == removedStart)
        k = formerIndex;
    for (int i = thumbs.size(); k < 0 && --i >= 0;)
        if (thumbs.getUnchecked(i)->start == removedStart)
            k = i;

    if (k >= 0)
    {
        auto* view = thumbs.getUnchecked(k);
        const int length = view->end - view->start;
        const bool wasUnfamiliar = view->needsReview;
        detachView(view);
        detachView(pages[k]);
        thumbs.remove(k);
        pages.remove(k);
        if (wasUnfamiliar)
            countUnfamiliarSentence(false);

        // The next sentence takes the removed slot, or the last one when the removed sentence was
        // last; with none left this is -1.
        const int nowSelected = juce::jmin(k, thumbs.size() - 1);
        if (nowSelected < 0)
            selected = -1;
        selectSentence(nowSelected, true);
        owner->sentenceRemoved(k, length);
        moveCursorToSentence(nowSelected);
    }
    // The save is scheduled even when no view matched the removed child.
    restartSaveTimer();
}

void CourseModel::restartSaveTimer()
{
    // The change is marked before the delay, so a save asked for elsewhere in the meantime sees
    // it.
    courseTextStore->markChanged();
    startTimer(saveDelayMs);
}

void CourseModel::timerCallback()
{
    // A drag or a held button is never written midway; the write follows the release.
    if (mouseButtonHeld())
        return;

    // The timer is stopped only when writing, so a held button keeps it polling every 100 ms until
    // the release.
    stopTimer();
    saveCourseTextFile();
    restartUsageTiming(learning);
}

//==============================================================================
PageSentence* CourseModel::getPage(int index) const
{
    // Every page view is a learning or a review view, both page sentences.
    return static_cast<PageSentence*>(pages[index]);
}

int CourseModel::indexAmongThumbs(const SentenceComponent* view) const
{
    return thumbs.indexOf(view);
}

int CourseModel::indexAmongPages(const SentenceComponent* view) const
{
    return pages.indexOf(view);
}

int CourseModel::indexAmongViews(const SentenceComponent* view) const
{
    // The strip is searched first; a page view is found only when it is not a strip view.
    const int index = indexAmongThumbs(view);
    return index >= 0 ? index : indexAmongPages(view);
}

void CourseModel::moveCursorToSentence(int index)
{
    if (auto* thumb = thumbs[index])
        owner->setCursorPosition(GlobalData::xToSeconds(thumb->getX()));
}

double CourseModel::cursorSecondsWithin(int index, int pixel) const
{
    // The cursor is kept between 0 and the sentence's end: with an end at 2 seconds, a pixel at 3
    // seconds gives 2.
    const auto seconds = juce::jmax(0.0, GlobalData::xToSeconds(pixel));
    return juce::jmin(seconds, GlobalData::samplesToSeconds(getInt(index, EndSamples)));
}

//==============================================================================
void CourseModel::prepareDrag(SentenceComponent* view)
{
    // Brings the view to the front and gives it keyboard focus.
    view->toFront(true);
}

void CourseModel::startChanged(SentenceComponent* view)
{
    const int index = indexAmongThumbs(view);
    // The view already holds its dragged start; the tree takes it over from there.
    if (index >= 0)
        setSentenceStart(index, view->start);
}

void CourseModel::endChanged(SentenceComponent* view)
{
    const int index = indexAmongThumbs(view);
    if (index >= 0)
        setSentenceEnd(index, view->end);
}

void CourseModel::splitThumbSentence(SentenceComponent* view, int x)
{
    const int index = indexAmongThumbs(view);
    // The pixel within the strip becomes a sample position for the split.
    if (index >= 0)
        splitSentence(index, GlobalData::xToSamples(x));
}

void CourseModel::hasBeenSelected(SentenceComponent* view)
{
    const int index = indexAmongViews(view);
    // Highlighted only; selected is not moved by a plain click.
    if (index >= 0 && index != selected)
        selectSentence(index, false);
}

void CourseModel::setCursorPosition(SentenceComponent* view, int x)
{
    const int index = indexAmongViews(view);
    if (index < 0)
        return;
    if (!view->selected)
        selectSentence(index, false);
    // The x within the sentence is offset by its strip view's left edge to give a strip pixel.
    owner->setCursorPosition(cursorSecondsWithin(index, x + thumbs.getUnchecked(index)->getX()));
}

void CourseModel::setPlayPosition(SentenceComponent* view, int x)
{
    const int index = indexAmongViews(view);
    if (index < 0)
        return;

    int cursorPixel = thumbs.getUnchecked(index)->getX();
    // A click in the selected sentence plays from the click; otherwise the sentence is selected
    // and plays from its start.
    if (index == selected)
    {
        owner->setPlayPosition(false, GlobalData::xToSeconds(x));
        // A negative x counts as the sentence's left edge.
        cursorPixel += juce::jmax(x, 0);
    }
    else
    {
        selectSentence(index, true);
        owner->setPlayPosition(true, 0.0);
    }

    // The container the learner did not click follows.
    const bool fromStrip = dynamic_cast<ThumbSentence*>(view) != nullptr;
    // The container the learner clicked is not scrolled; the other one is.
    owner->makeViewportScroll(!fromStrip, fromStrip);
    owner->setCursorPosition(cursorSecondsWithin(index, cursorPixel));
}

void CourseModel::orginTextChanged(SentenceComponent* view, const juce::String& text, bool moveOn)
{
    textChanged(view, text, moveOn, true);
}

void CourseModel::transTextChanged(SentenceComponent* view, const juce::String& text, bool moveOn)
{
    textChanged(view, text, moveOn, false);
}

void CourseModel::textChanged(SentenceComponent* view, const juce::String& text, bool moveOn, bool foreign)
{
    const int index = indexAmongPages(view);
    if (index < 0)
        return;

    // The edit becomes one named undo step; the empty transaction after it closes the step, so the
    // next edit doesn't join it.
    undoManager->beginNewTransaction(foreign ? TRANS("Input / edit foreign text")
                                             : TRANS("Input / edit native text"));
    setValue(index, foreign ? EnglishText : ChineseText, text, true);
    undoManager->beginNewTransaction();

    // Moving on applies only in learning mode and only when the view asks for it.
    if (learning && moveOn)
        moveTextInputOn(index, foreign);
}

void CourseModel::moveTextInputOn(int index, bool foreign)
{
    // After the last sentence, input goes on with the other text of the first sentence.
    if (index < pages.size() - 1)
    {
        // Worked through: with 10 sentences, finishing the foreign text at index 9 goes to index 0
        // and its native text.
        selectSentence(index + 1, true);
        pages.getUnchecked(index + 1)->textLabelEnterInputStatus(foreign);
    }
    else
    {
        selectSentence(0, true);
        pages.getUnchecked(0)->textLabelEnterInputStatus(!foreign);
    }

    // The newly selected sentence plays from its start, and the views scroll only when the
    // sentence player is not playing.
    owner->setPlayPosition(true, 0.0);
    if (!owner->isSentencePlayerPlaying())
        owner->makeViewportScroll(true, true);
}

void CourseModel::hasBeenEnterTransModal(SentenceComponent*)
{
    // Entering translation input stops any playback.
    if (owner->isSentencePlayerPlaying())
        owner->stopSentencePlayer();
}
