// The page's own words, in Japanese and in English: Japanese where the
// browser puts Japanese first among its languages, English otherwise. The
// program's screen is the program's and stays Japanese.
'use strict';

var trivenWords = (function () {
  var kWords = {
    ja: {
      title: 'トリヴェン Ver.3.0',
      screen: 'トリヴェンの画面',
      screenText: '画面の文字',
      question: '質問: ',
      cell: '入力するマス: ',
      more: '説明とログ',
      keys: 'キー入力',
      loading: '読み込み中…',
      again: 'もう一度始める',
      resume: '続きから / Resume',
      fresh: '新しく始める',
      cannotResume: '続きから始められません: ',
      journalFull: 'ブラウザの保存領域がいっぱいのため、このレースはタブを閉じると続きから始められません。',
      journalTaken: 'このレースの記録は別のタブに引き継がれたため、ここでは保存されません。',
      savePng: '画面を PNG で保存',
      broken: '中断しました。',
      error: 'エラー: ',
      stopped: 'プログラムが止まりました: ',
      logsHeading: 'ブラウザに保存されたログ',
      noLogs: 'まだありません。起動時に「ファイルを作成しますか？」に Y と答えると、その日のログ（yymmddRZ.TXT、Shift-JIS）がここに保存されます。',
      updated: '新しい版を読み込みました。再読み込みで切り替わります。',
      bytes: ' バイト',
      download: 'ダウンロード',
      remove: '削除',
      confirmRemove: function (name) { return name + ' を削除しますか？'; },
      help: 'キー入力は画面へ（スマートフォンでは画面をタップ）。Enter で行の終わり、Y / N と評価の A〜E は 1 キー、Ctrl+C で中断、Ctrl+U で行を、Ctrl+W で語を消去。ログは書くたびにこのブラウザに保存されます。一度読み込めばオフラインでも使えます。',
    },
    en: {
      title: 'Triven Ver.3.0',
      screen: 'The screen of triven',
      screenText: 'The screen\'s text',
      question: 'Question: ',
      cell: 'Cell: ',
      more: 'About and logs',
      keys: 'Key input',
      loading: 'Loading…',
      again: 'Start again',
      resume: '続きから / Resume',
      fresh: 'Start afresh',
      cannotResume: 'Cannot resume: ',
      journalFull: 'The browser\'s storage is full: this race cannot be resumed if the tab closes.',
      journalTaken: 'Another tab has taken over this race\'s journal: it is no longer kept here.',
      savePng: 'Save the screen as PNG',
      broken: 'Broken off.',
      error: 'Error: ',
      stopped: 'The program stopped: ',
      logsHeading: 'Logs kept in this browser',
      noLogs: 'None yet. Answer Y to ファイルを作成しますか？ (create a file?) at the start, and the day\'s log (yymmddRZ.TXT, in Shift-JIS) is kept here.',
      updated: 'A new version has been loaded: reload the page to use it.',
      bytes: ' bytes',
      download: 'Download',
      remove: 'Delete',
      confirmRemove: function (name) { return 'Delete ' + name + '?'; },
      help: 'Type on the screen (on a phone, tap it for the keyboard). Enter ends a line; Y / N and the grades A to E are one key each; Ctrl+C breaks off, Ctrl+U erases the line, Ctrl+W a word. The log is kept in this browser at every write. Once loaded, the page works offline.',
    },
  };

  var languages = navigator.languages && navigator.languages.length ? navigator.languages
                                                                     : [navigator.language || ''];
  var language = /^ja\b/i.test(languages[0] || '') ? 'ja' : 'en';
  var words = kWords[language];

  // Puts the words into the page: the text of every element with a
  // data-word, the aria-label of every one with a data-label.
  function apply() {
    document.documentElement.lang = language;
    document.title = words.title;
    document.querySelectorAll('[data-word]').forEach(function (e) {
      e.textContent = words[e.dataset.word];
    });
    document.querySelectorAll('[data-label]').forEach(function (e) {
      e.setAttribute('aria-label', words[e.dataset.label]);
    });
  }

  return { language: language, words: words, apply: apply };
})();
