// Loaded at the start of every document (PACELOOM_E2E_DOCUMENT_START_SCRIPT): keeps, in order, each state of
// the page's first moments that a WebDriver poll could miss: whether the loading text shows, and the heading.
(() => {
  const timeline = [];
  window.__headingTimeline = timeline;
  const state = () => ({
    loading: (document.body?.textContent ?? '').includes('Loading your training…'),
    heading: document.querySelector('.topbar h1')?.textContent ?? null,
  });
  new MutationObserver(() => {
    const now = state();
    const last = timeline.at(-1);
    if (!last || last.loading !== now.loading || last.heading !== now.heading) timeline.push(now);
  }).observe(document, { childList: true, subtree: true, characterData: true });
})();
