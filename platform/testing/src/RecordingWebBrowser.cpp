/*
 * Test browser engine. Navigate records each URL, cuts the history after the current entry and
 * appends the new one. GoBack and GoForward only move FIndex. All three finish in Loaded, which
 * sends the owning browser its completion, title, back/forward command-state and document events.
 * SaveToFile records the name and writes Source through a replace-file stream.
 */
#include "platform/testing/RecordingWebBrowser.h"

#include "platform/Classes.h"
#include "platform/ReplaceFileStream.h"

void TRecordingWebBrowserEngine::Navigate(const std::string& url) {
  Navigations.push_back(url);
  if (FBrowser) FBrowser->DoBeforeNavigate(url);
  // Forward entries past the current one are dropped before appending: with history [a,b,c] and
  // FIndex 0, resize(1) keeps [a], pushing d gives [a,d] and FIndex becomes 1.
  FHistory.resize(size_t(FIndex + 1));
  FHistory.push_back(url);
  ++FIndex;
  Loaded();
}

void TRecordingWebBrowserEngine::GoBack() {
  // At the first entry, or with no history, nothing changes and no events fire.
  if (FIndex <= 0) return;
  --FIndex;
  Loaded();
}

void TRecordingWebBrowserEngine::GoForward() {
  if (FIndex + 1 >= int(FHistory.size())) return;
  ++FIndex;
  Loaded();
}

void TRecordingWebBrowserEngine::Loaded() {
  if (!FBrowser) return;
  std::string url = LocationURL();
  FBrowser->DoNavigateComplete(url);
  FBrowser->DoTitleChange(url);
  FBrowser->DoCommandStateChange(CSC_NAVIGATEBACK, CanGoBack());
  FBrowser->DoCommandStateChange(CSC_NAVIGATEFORWARD, CanGoForward());
  FBrowser->DoDocumentComplete(url);
}

void TRecordingWebBrowserEngine::SaveToFile(const std::string& fileName) {
  SavedFiles.push_back(fileName);
  TReplaceFileStream f(fileName);
  // Commit runs even when Source is empty, so an empty Source still leaves an empty file.
  if (!Source.empty()) f.WriteBuffer(Source.data(), std::int64_t(Source.size()));
  f.Commit();
}

TRecordingWebBrowserEngine* RecordingEngine(TWebBrowser* browser) {
  // Null when there is no browser, when its engine has not been created, or when the engine is of
  // another type.
  return browser && browser->EngineCreated() ? dynamic_cast<TRecordingWebBrowserEngine*>(browser->Engine()) : nullptr;
}
