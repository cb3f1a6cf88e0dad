// Runs at the start of every document of the benchmarked program (see bench/page/run): it keeps what the
// benchmark needs to read after the fact, from before any WebDriver script could run. Every command call
// with its start and answer time, and the moments at which watched things first appear and are painted.
// The empty page the benchmark opens with "?bare" only records when its document started and its first paint.
(() => {
  // A callback once the frame that shows the current DOM has been painted: the first task after the frame.
  // Not a MessageChannel message, which WebKit passes through another process: it came back late, behind
  // whatever work the page had queued meanwhile, and so timed that work instead of the frame.
  const afterPaint = (callback) =>
    requestAnimationFrame(() => {
      setTimeout(() => callback(performance.now()));
    });

  if (new URLSearchParams(location.search).has('bare')) {
    window.__bareDocumentStart = performance.now();
    window.__bareFirstPaint = null;
    afterPaint((now) => {
      window.__bareFirstPaint = now;
    });
    return;
  }

  const bench = { commands: [], seen: {}, documentStart: performance.now() };
  window.__pageBench = bench;

  bench.afterPaint = afterPaint;

  const pageFetch = window.fetch.bind(window);
  window.fetch = (input, init) => {
    const url = String(input instanceof Request ? input.url : input);
    if (!url.startsWith('ipc://localhost/')) return pageFetch(input, init);
    const call = { command: url.slice('ipc://localhost/'.length), start: performance.now(), end: null };
    bench.commands.push(call);
    return pageFetch(input, init).then((response) => {
      call.end = performance.now();
      return response;
    });
  };

  // name → test; each is checked after every change of the DOM until it holds once.
  const watches = new Map();
  bench.watch = (name, test) => {
    watches.set(name, test);
    check();
  };
  function check() {
    for (const [name, test] of watches) {
      if (!test()) continue;
      watches.delete(name);
      const seen = { found: performance.now(), painted: null };
      bench.seen[name] = seen;
      bench.afterPaint((now) => {
        seen.painted = now;
        if (name === 'ownScreen') bench.afterOwnScreen(now);
      });
    }
  }
  new MutationObserver(check).observe(document, { childList: true, subtree: true, characterData: true });

  // The longest task on the page's thread from the document's start until 3 s after the page's own screen
  // with the data was painted. WebKit has no long-task observer: a timer beats as often as it may, and a
  // beat that came late by more than a frame or so marks a task that held the thread meanwhile. It stops
  // then, so that it weighs on nothing measured later.
  bench.longestTaskAtStart = null;
  let longest = 0;
  let lastBeat = performance.now();
  let beatsUntil = Infinity;
  const beat = () => {
    const now = performance.now();
    longest = Math.max(longest, now - lastBeat);
    lastBeat = now;
    if (now < beatsUntil) setTimeout(beat);
    else bench.longestTaskAtStart = longest;
  };
  setTimeout(beat);
  bench.afterOwnScreen = (painted) => {
    beatsUntil = painted + 3000;
  };

  const bodyText = () => document.body?.textContent ?? '';
  bench.watch('loading', () => bodyText().includes('Loading your training…'));
  // The page's own screen with the data, which takes a press.
  bench.watch('ownScreen', () => / activities from /.test(document.querySelector('#root .topbar')?.textContent ?? ''));
})();
