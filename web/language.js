// The page's language, chosen before anything shows: the one the player
// picked on the page (kept in its storage), else the first of the browser's
// languages that the game speaks (Japanese, or one with a catalogue), else
// English. The game is started in the same language (page.js). Every text
// the page shows goes through tr(), which gives the Japanese as written when
// Japanese is chosen or the catalogue lacks the text; the page's own
// elements marked data-tr are translated here, in place.
(function () {
  'use strict';
  // The page's entries of every catalogue, put in by the build:
  // {"en": {"Japanese": "English", ...}, ...}.
  var catalogues = JSON.parse(document.getElementById('page-texts').textContent);
  var STORED = 'vermina/language';
  // Catalogue codes as gettext names them ("pt_BR"), found by the browser's
  // tags ("pt-br") too.
  var byTag = {ja: 'ja'};
  Object.keys(catalogues).forEach(function (code) { byTag[code.toLowerCase().replace('_', '-')] = code; });

  function Stored() {
    try {
      var code = localStorage.getItem(STORED);
      return code && byTag[code.toLowerCase().replace('_', '-')] === code ? code : null;
    } catch {
      return null;  // storage refused: the browser's languages decide
    }
  }

  function FromBrowser() {
    var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    for (var i = 0; i < wanted.length; i++) {
      var tag = String(wanted[i] || '').toLowerCase();
      var code = byTag[tag] || byTag[tag.split('-')[0]];
      if (code) return code;
    }
    return byTag.en ? 'en' : 'ja';
  }

  var language = Stored() || FromBrowser();
  var texts = catalogues[language] || {};

  // The text in the page's language, with %s and %d filled in order.
  function Tr(japanese) {
    var args = Array.prototype.slice.call(arguments, 1);
    var text = Object.prototype.hasOwnProperty.call(texts, japanese) ? texts[japanese] : japanese;
    return text.replace(/%[sd%]/g, function (c) { return c === '%%' ? '%' : String(args.shift()); });
  }

  window.tr = Tr;
  window.pageLanguage = {
    code: language,
    // Every language the page can show, Japanese first.
    codes: ['ja'].concat(Object.keys(catalogues).sort()),
    // A language the player chose, for every later visit; false when the
    // storage refuses it.
    Choose: function (code) {
      try {
        localStorage.setItem(STORED, code);
        return true;
      } catch {
        return false;
      }
    },
  };

  document.documentElement.lang = language;
  if (language !== 'ja') {
    var marked = document.querySelectorAll('[data-tr]');
    for (var i = 0; i < marked.length; i++) marked[i].textContent = Tr(marked[i].textContent);
  }
})();
