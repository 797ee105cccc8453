// globalThis.talkisle, the game's side of its page (app/web/page_state.h), linked in with
// --js-library.
mergeInto(LibraryManager.library, {
  talkisle_page_state: function (state) {
    var page = globalThis.talkisle || (globalThis.talkisle = {});
    page.state = UTF8ToString(state);
  },
  talkisle_page_first_frame: function () {
    var page = globalThis.talkisle;
    if (page && typeof page.onFirstFrame == 'function') page.onFirstFrame();
  },
  talkisle_page_error: function (line) {
    var page = globalThis.talkisle;
    if (page && typeof page.onError == 'function') page.onError(UTF8ToString(line));
  },
});
