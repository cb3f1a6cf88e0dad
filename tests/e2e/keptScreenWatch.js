// Loaded at the start of every document (PACELOOM_E2E_DOCUMENT_START_SCRIPT): notes the top bar of the kept
// first screen and the theme it is drawn in when it appears, and that it left, which a WebDriver poll could miss.
(() => {
  const seen = { shown: null, theme: null, left: false };
  window.__keptScreen = seen;
  new MutationObserver(() => {
    const kept = document.querySelector('body > [aria-busy="true"]');
    if (kept && seen.shown === null) {
      seen.shown = kept.querySelector('.topbar')?.textContent ?? '';
      seen.theme = document.documentElement.getAttribute('data-theme');
    }
    if (!kept && seen.shown !== null) seen.left = true;
  }).observe(document, { childList: true, subtree: true });
})();
