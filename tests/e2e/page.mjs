// Finding and acting on the page as a person does, through W3C WebDriver: elements by their visible text or
// their accessible label, element clicks and typing, key chords, and pointer actions (drags, double clicks)
// that reach the page as real pointer and mouse events; and waiting for what the page shows to come to rest
// rather than for a set time.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
import { promisify } from 'node:util';
import { shownWindows } from './desktop.mjs';

const execFileAsync = promisify(execFile);

// How WebDriver marks an element reference in scripts' answers and arguments.
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

// The innermost visible element whose text, with white space collapsed, is `text`.
const byTextScript = `
  const [text] = arguments;
  const textOf = (el) => el.textContent.replace(/\\s+/g, ' ').trim();
  const matches = [...document.body.querySelectorAll('*')]
    .filter((el) => el.getClientRects().length > 0 && textOf(el) === text);
  return matches.find((el) => !matches.some((other) => other !== el && el.contains(other))) ?? null;`;

// The first visible element whose accessible label is the given one: aria-label, aria-labelledby, the text of a
// control's <label> (without the controls inside it), an image's alt text, or a title.
const byLabelScript = `
  const [label] = arguments;
  const collapse = (text) => (text ?? '').replace(/\\s+/g, ' ').trim();
  const labelText = (element) => {
    const copy = element.cloneNode(true);
    copy.querySelectorAll('input, select, textarea, button').forEach((control) => control.remove());
    return collapse(copy.textContent);
  };
  const names = (el) => [
    el.getAttribute('aria-label'),
    (el.getAttribute('aria-labelledby') ?? '').split(/\\s+/).filter(Boolean)
      .map((id) => document.getElementById(id)?.textContent ?? '').join(' '),
    ...[...(el.labels ?? [])].map(labelText),
    el.getAttribute('alt'),
    el.getAttribute('title'),
  ].map(collapse);
  return [...document.body.querySelectorAll('*')]
    .find((el) => el.getClientRects().length > 0 && names(el).includes(label)) ?? null;`;

async function waitForElement(session, script, argument, what, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const element = await session.execute(script, argument).catch((error) => {
      // Found, then taken out as the page drew before its reference was handed back (the static loading
      // screen React replaces, a card drawn again once its data arrive): look again.
      if (error.webDriverError === 'stale element reference') return null;
      throw error;
    });
    if (element) return element;
    if (Date.now() > deadline) throw new Error(`no element ${what} within ${timeoutMs} ms`);
    await sleep(100);
  }
}

/** Waits for the innermost visible element showing exactly `text` (white space collapsed). */
export function findByText(session, text, { timeoutMs = 5000 } = {}) {
  return waitForElement(session, byTextScript, text, `showing "${text}"`, timeoutMs);
}

/** Waits for a visible element whose accessible label is `label` (aria-label, <label>, alt or title). */
export function findByLabel(session, label, { timeoutMs = 5000 } = {}) {
  return waitForElement(session, byLabelScript, label, `labelled "${label}"`, timeoutMs);
}

/** True when some visible element shows exactly `text` now. */
export async function hasText(session, text) {
  // Answered in the page: an element handed back could be taken out before its reference is made.
  return session.execute(`return (() => { ${byTextScript} })() !== null;`, text);
}

function elementId(element) {
  return element[elementKey];
}

/** Clicks the element's centre, as WebDriver's element click does (it fails when something covers it). */
export function click(session, element) {
  return session.command('POST', `/element/${elementId(element)}/click`, {});
}

/**
 * Brings the element to the middle of the window, as a person scrolls to what they are about to use, and
 * waits for the frame that shows it: a part of a view laid out only once it nears the screen is laid out by
 * then, which WebDriver's own scrolling before a click does not wait for.
 */
export function scrollToCentre(session, element) {
  return session.executeAsync(
    "args[0].scrollIntoView({ block: 'center' }); await new Promise((shown) => requestAnimationFrame(() => setTimeout(shown)));",
    element,
  );
}

/**
 * Clicks the element's centre once it has stayed in place for three frames: a click aimed while the page
 * still scrolls smoothly lands where the element was, as a person's would.
 */
export async function clickAtRest(session, element) {
  await steady(session, '(element) => element.getBoundingClientRect()', 'the place of the element to click', { args: [element] });
  return click(session, element);
}

const buttonScript = (within) =>
  `return [...${within ?? 'document'}.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0]) ?? null`;

/** The button whose text is `text` (inside the element that script expression `within` names), or null. */
export function buttonByText(session, text, within) {
  return session.execute(buttonScript(within), text);
}

/** Waits until the button whose text is `text` is enabled, then clicks its centre. */
export async function clickButton(session, text, within) {
  await session.waitFor(
    `return [...${within ?? 'document'}.querySelectorAll('button')].some((b) => b.textContent.trim() === ${JSON.stringify(text)} && !b.disabled)`,
    `the button "${text}"`,
  );
  const button = await buttonByText(session, text, within);
  await scrollToCentre(session, button);
  await click(session, button);
}

/** Whether the button whose text is `text` (inside the element that script expression `within` names) is enabled. */
export async function buttonEnabled(session, text, within) {
  const button = await buttonByText(session, text, within);
  assert.ok(button, `the button "${text}"`);
  return !(await session.execute('return arguments[0].disabled', button));
}

/**
 * One press of a person's mouse on the button whose text is `text`: a W3C pointer move, down and up, so the
 * field that has the focus is left first, exactly as a real click leaves it.
 */
export async function pointerPress(session, text, within) {
  // A step or form may still be drawing its buttons when the test reaches for one.
  const button = await eventually(async () => {
    const found = await buttonByText(session, text, within);
    assert.ok(found, `the button "${text}"`);
    return found;
  }, 5000);
  await scrollToCentre(session, button);
  try {
    await session.command('POST', '/actions', {
      actions: [
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [
            { type: 'pointerMove', duration: 0, origin: button, x: 0, y: 0 },
            { type: 'pointerDown', button: 0 },
            { type: 'pause', duration: 80 },
            { type: 'pointerUp', button: 0 },
          ],
        },
      ],
    });
  } finally {
    await session.command('DELETE', '/actions');
  }
}

/** Opens the block editor of the first block on the Macro plan's timeline, as a click on it does. */
export async function openFirstBlock(session) {
  // The timeline draws its blocks once it has measured its width, a frame after the view.
  await session.waitFor("return !!document.querySelector('.tl-block')", 'a block on the timeline');
  const bar = await session.execute("return document.querySelector('.tl-block')");
  await scrollToCentre(session, bar);
  await click(session, bar);
  await findByLabel(session, 'Block start week');
}

/** Focuses the element and types `text` into it key by key. */
export function typeInto(session, element, text) {
  return session.command('POST', `/element/${elementId(element)}/value`, { text });
}

/** The element's rendered text. */
export function textOf(session, element) {
  return session.command('GET', `/element/${elementId(element)}/text`);
}

// WebDriver's code points for the keys that have no character of their own.
const namedKeys = {
  Backspace: '\uE003',
  Tab: '\uE004',
  Enter: '\uE007',
  Shift: '\uE008',
  Control: '\uE009',
  Alt: '\uE00A',
  Escape: '\uE00C',
  Space: ' ',
  PageUp: '\uE00E',
  PageDown: '\uE00F',
  End: '\uE010',
  Home: '\uE011',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  Delete: '\uE017',
  Meta: '\uE03D',
};

function keyValue(name) {
  if (namedKeys[name]) return namedKeys[name];
  if ([...name].length === 1) return name;
  throw new Error(`unknown key ${name}`);
}

/**
 * Presses key chords in turn on the focused element, e.g. press(session, 'Control+z'), press(session,
 * 'ArrowRight', 'Shift+ArrowUp'). The keys of a chord go down in order and come up in reverse.
 */
export async function press(session, ...chords) {
  const actions = chords.flatMap((chord) => {
    const keys = chord.split('+').map(keyValue);
    return [
      ...keys.map((value) => ({ type: 'keyDown', value })),
      ...[...keys].reverse().map((value) => ({ type: 'keyUp', value })),
    ];
  });
  await performActions(session, [{ type: 'key', id: 'keyboard', actions }]);
}

/**
 * Presses Tab (or Shift+Tab) until the focused element matches `selector` (and shows `text`, when given);
 * fails naming where the focus is after `most` presses.
 */
export async function tabTo(session, selector, { text = null, back = false, most = 120 } = {}) {
  const isThere = `const el = document.activeElement;
    return !!el?.matches(arguments[0]) && (arguments[1] === null || el.textContent.trim() === arguments[1]);`;
  for (let presses = 0; presses < most; presses += 1) {
    if (await session.execute(isThere, selector, text)) return;
    await press(session, back ? 'Shift+Tab' : 'Tab');
  }
  const focus = await session.execute(
    "const el = document.activeElement; return el ? `${el.tagName.toLowerCase()}.${el.className} \"${el.textContent.trim().slice(0, 40)}\"` : 'nothing';",
  );
  throw new Error(`${most} Tabs did not reach ${selector}${text ? ` "${text}"` : ''}; the focus is on ${focus}`);
}

/**
 * Types `text` into the element as a person does: a click into it, then one key about every `msPerKey`
 * milliseconds, so the page sees each keystroke on its own (and answers it) before the next.
 */
export async function typeAtPace(session, element, text, { msPerKey = 100 } = {}) {
  await click(session, element);
  const actions = [...text].flatMap((key) => [
    { type: 'keyDown', value: keyValue(key) },
    { type: 'keyUp', value: keyValue(key) },
    { type: 'pause', duration: msPerKey },
  ]);
  await performActions(session, [{ type: 'key', id: 'keyboard', actions }]);
}

/** Empties the element's text as a person does: a click into it, Ctrl+A, then Backspace. */
export async function clearText(session, element) {
  await click(session, element);
  await press(session, 'Control+a', 'Backspace');
}

/** Ctrl+Z on the page rather than in a field: a focused field keeps the key for its own text. */
export async function undo(session) {
  await session.execute('document.activeElement?.blur()');
  await press(session, 'Control+z');
}

/**
 * Runs `check` until it stops throwing and answers what it returns; after `timeoutMs` its last error is
 * thrown. For what the page writes through commands answered after the screen has changed.
 */
export async function eventually(check, timeoutMs = 8000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      return await check();
    } catch (error) {
      if (Date.now() > deadline) throw error;
      await sleep(100);
    }
  }
}

// Calls `read` (a function expression, given the arguments after the first three) once a frame until it has
// answered the same for `frames` frames in a row, something other than `from` (as JSON) when that is given.
// A `stop` that `read` carries ends what it set up in the page.
const steadyScript = (read) => `
  const [frames, timeoutMs, from, ...rest] = args;
  const reader = (${read});
  const deadline = performance.now() + timeoutMs;
  // True for a frame, false at the deadline: a look the deadline woke counts for no frame, or a page whose
  // frames came late would pass for still on a few such looks in the last millisecond.
  const nextFrame = () => new Promise((resolve) => {
    requestAnimationFrame(() => resolve(true));
    setTimeout(() => resolve(false), Math.max(0, deadline - performance.now()));
  });
  const look = () => JSON.stringify(reader(...rest)) ?? 'undefined';
  try {
    let seen = look();
    for (let still = 0; still < frames; ) {
      if (performance.now() > deadline || !(await nextFrame())) return { last: seen };
      const now = look();
      still = now === seen && now !== from ? still + 1 : 0;
      seen = now;
    }
    return { value: seen };
  } finally {
    reader.stop?.();
  }`;

/**
 * Waits until `read`, a function expression run in the page on `args`, has answered the same value for
 * `frames` animation frames in a row (a value other than `from`, when given: the one before the change
 * waited for), and answers that value. Fails naming `what` when it is still changing after `timeoutMs`.
 */
export async function steady(session, read, what, { args = [], frames = 3, from, timeoutMs = 10000 } = {}) {
  const fromJson = from === undefined ? null : JSON.stringify(from);
  const answer = await session.executeAsync(steadyScript(read), frames, timeoutMs, fromJson, ...args);
  if (typeof answer?.value === 'string') return answer.value === 'undefined' ? undefined : JSON.parse(answer.value);
  const last = answer?.last ?? answer?.thrown ?? JSON.stringify(answer);
  throw new Error(`${what} still changed after ${timeoutMs} ms (last seen: ${String(last).slice(0, 300)})`);
}

// What the page shows changing, as one value: a count of the changes to its elements and texts and of the
// scrolls anywhere in it, the sizes of the page and of its main area (a part laid out only near the screen
// changes them without a change to the elements), and the times of the animations and transitions running.
const pageStateReader = `(() => {
  let changes = 0;
  const changed = () => {
    changes += 1;
  };
  const observer = new MutationObserver(changed);
  observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  addEventListener('scroll', changed, { capture: true, passive: true });
  const size = (element) => (element ? [element.scrollWidth, element.scrollHeight] : null);
  const running = () => document.getAnimations()
    .filter((animation) => animation.playState === 'running' && animation.effect?.getComputedTiming().endTime !== Infinity)
    .map((animation) => animation.currentTime);
  const read = () => [changes, size(document.scrollingElement), size(document.querySelector('.main')), running()];
  read.stop = () => {
    observer.disconnect();
    removeEventListener('scroll', changed, { capture: true });
  };
  return read;
})()`;

/**
 * Waits until the page is at rest: for three frames in a row nothing in it changed, scrolled, grew or
 * moved. What a click, a key, a resize or a scroll started is then drawn, the charts that follow their
 * boxes included.
 */
export async function settled(session, what = 'the page', timeoutMs = 10000) {
  await steady(session, pageStateReader, what, { timeoutMs });
}

const screenshotsAsked = process.env.PACELOOM_SCREENSHOTS_ALL === '1';

/**
 * Saves a screenshot of the page, once at rest, for a person to look at the views by, when the run asks
 * for them (PACELOOM_SCREENSHOTS_ALL=1); otherwise a passing run leaves no screenshot behind.
 */
export async function screenshotForReview(session, name) {
  if (!screenshotsAsked) return;
  await settled(session, `the page for the screenshot ${name}`);
  await session.screenshot(name);
}

function mouse(actions) {
  return { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions };
}

/** Moves the mouse onto the element: its centre, or `at` pixels from the centre. */
function moveOnto(element, at = { x: 0, y: 0 }) {
  return { type: 'pointerMove', duration: 0, origin: element, x: at.x, y: at.y };
}

/**
 * Drags with the left button: down on the element (its centre, or `from` pixels from the centre), `steps`
 * moves adding up to dx, dy pixels, then up. Between the steps the page sees pointermove events, so a
 * drag that captures the pointer keeps receiving them outside the element.
 */
export async function drag(session, element, { dx = 0, dy = 0, from = { x: 0, y: 0 }, steps = 5 } = {}) {
  const moves = [];
  for (let step = 1; step <= steps; step += 1) {
    const part = (total) => Math.round((total * step) / steps) - Math.round((total * (step - 1)) / steps);
    moves.push({ type: 'pointerMove', duration: 30, origin: 'pointer', x: part(dx), y: part(dy) });
  }
  await performActions(session, [
    mouse([moveOnto(element, from), { type: 'pointerDown', button: 0 }, ...moves, { type: 'pointerUp', button: 0 }]),
  ]);
}

/** Two quick clicks on the element's centre: the page sees click, click and dblclick. */
export async function doubleClick(session, element) {
  const clickOnce = [
    { type: 'pointerDown', button: 0 },
    { type: 'pointerUp', button: 0 },
  ];
  await performActions(session, [mouse([moveOnto(element), ...clickOnce, ...clickOnce])]);
}

// Each sequence is released at the end, so no key or button stays down for the next helper.
async function performActions(session, actions) {
  try {
    await session.command('POST', '/actions', { actions });
  } finally {
    await session.command('DELETE', '/actions');
  }
}

/** Reloads the page (after seeding data, say) and waits until it has loaded again. */
export async function reloadPage(session, timeoutMs = 15000) {
  await session.execute('window.__beforeReload = true; location.reload()');
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      if (await session.execute("return !window.__beforeReload && document.readyState === 'complete'")) return;
    } catch (error) {
      // A script that runs while the old document unloads is cut off; the next one runs in the new document.
      if (!/no such frame/.test(String(error?.message ?? error))) throw error;
    }
    if (Date.now() > deadline) throw new Error('timed out waiting for the page to load again');
    await sleep(100);
  }
}

/** An afterEach hook that saves a screenshot of a failed test's page and names it in the test's output. */
export function screenshotOnFailure(getSession) {
  return async (t) => {
    const session = getSession();
    if (session && (t.passed === false || t.error)) t.diagnostic(`screenshot: ${await session.screenshot(t.name)}`);
  };
}

/**
 * Sets the program window's inner width (its height stays) and waits until the page has laid itself out
 * at it. The window is found by its title among the visible windows of the display.
 */
export async function resizeWindow(session, width, height = 820) {
  const [id] = await shownWindows('Paceloom');
  if (!id) throw new Error('no window named Paceloom');
  await execFileAsync('xdotool', ['windowsize', id, String(width), String(height)]);
  await session.waitFor(`return window.innerWidth === ${width}`, `an inner width of ${width}`);
  await settled(session, `the page at ${width} px`);
}

/** Picks the option showing `optionText` in the select labelled `label` within the element `within` selects. */
export async function choose(session, within, label, optionText) {
  const option = await session.execute(
    `const select = [...document.querySelectorAll(arguments[0] + ' label')]
       .find((l) => l.firstChild?.textContent.trim() === arguments[1])?.querySelector('select');
     return [...(select?.options ?? [])].find((option) => option.textContent === arguments[2]) ?? null`,
    within,
    label,
    optionText,
  );
  if (!option) throw new Error(`no option "${optionText}" in "${label}"`);
  await click(session, option);
}
