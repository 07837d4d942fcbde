// Linked into wavegate.js (--js-library): JavaScript the page's C++ side asks for by name.
mergeInto(LibraryManager.library, {
  // SDL's audio calls these from its own inline JavaScript, which the linker cannot follow: the
  // sound is resumed on the player's first gesture, and mixed through dynCall.
  wg_web_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  wg_web_keep_sdl_helpers: function () {},
});
