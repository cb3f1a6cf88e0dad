/**
 * The first screen as the page last drew it, painted at start while the page reads the store and works
 * the same screen out again. The core writes it into the entry document only while the store is unchanged
 * since it was kept, and it is shown only while the key (this build, today, the window's size) is the same,
 * so it shows what the page is about to show; it stays inert, in front of the page, until the page's own
 * screen with the data is committed.
 *
 * @example
 *   await showKeptFirstScreen(root);          // as the document starts, before the app renders into root
 *   leaveKeptFirstScreen();                   // in the commit that draws the data
 *   keptScreenHtml(appElement);               // what to keep for the next start
 */
import { todayIso } from '../../platform/widgets/today';

/** The build: the page's own script's address, which names its content. */
const build = import.meta.url;

interface Shown {
  screen: HTMLElement;
  root: HTMLElement;
}

let shown: Shown | null = null;

// The page renders behind the kept screen, laid out at the window's width as it will be shown, unseen and
// adding nothing to the document's height.
const behindKeptScreen = 'position:absolute;top:0;left:0;right:0;height:100vh;overflow:hidden;visibility:hidden';

/** Everything besides the store that the first screen depends on. */
export function firstScreenKey(): string {
  return JSON.stringify({ build, day: todayIso(), width: innerWidth, height: innerHeight, scale: devicePixelRatio });
}

/** The id of the element in which the core hands the kept screen to the entry document. */
export const keptScreenElementId = 'kept-first-screen';

/**
 * Paints the kept screen in front of `root` when the entry document carries one for this key, and answers
 * whether it did; otherwise the page is left as it is.
 */
export async function showKeptFirstScreen(root: HTMLElement): Promise<boolean> {
  const html = keptScreenForThisStart();
  const styles = html === null ? null : appStylesheet();
  if (html === null || styles === null) return false;
  await Promise.all([firstScreenFaces(), styles]);
  const screen = document.createElement('div');
  screen.inert = true;
  screen.setAttribute('aria-busy', 'true');
  screen.append(inertFragment(html));
  takeKeptTheme(screen.firstElementChild);
  root.before(screen);
  root.style.cssText = behindKeptScreen;
  shown = { screen, root };
  return true;
}

/**
 * The markup the entry document carries, {key, html} as JSON data, when it was kept under this start's key;
 * null otherwise. The element is taken out of the document either way.
 */
function keptScreenForThisStart(): string | null {
  const element = document.getElementById(keptScreenElementId);
  if (element === null) return null;
  element.remove();
  let kept: unknown;
  try {
    kept = JSON.parse(element.textContent ?? '');
  } catch {
    return null;
  }
  if (typeof kept !== 'object' || kept === null) return null;
  const { key, html } = kept as { key?: unknown; html?: unknown };
  return key === firstScreenKey() && typeof html === 'string' && html !== '' ? html : null;
}

/**
 * Applies the app's stylesheet, which the document names in a preload, ahead of the app's code; null when it
 * names none (the development server). When the app's code has asked for it already, that sheet is awaited;
 * otherwise the app's code finds this one in place and does not add it again.
 */
function appStylesheet(): Promise<unknown> | null {
  const href = document.querySelector('link[rel="preload"][as="style"]')?.getAttribute('href');
  if (!href) return null;
  const url = new URL(href, document.baseURI).href;
  const asked = [...document.querySelectorAll<HTMLLinkElement>('link[rel="stylesheet"]')].find((link) => link.href === url);
  if (asked?.sheet) return Promise.resolve();
  const sheet = asked ?? document.createElement('link');
  const loaded = new Promise((resolve) => {
    sheet.addEventListener('load', resolve);
    sheet.addEventListener('error', resolve);
  });
  if (!asked) {
    sheet.rel = 'stylesheet';
    sheet.crossOrigin = '';
    sheet.href = href;
    document.head.append(sheet);
  }
  return loaded;
}

// The faces the first screen draws with (the document preloads them) are awaited, so that the screen is laid
// out in them at once rather than in fallback faces looked up among the machine's fonts and laid out again.
function firstScreenFaces(): Promise<unknown> {
  const faces = ['400 14px "Inter Variable"', '600 14px "Inter Tight Variable"', '400 14px "JetBrains Mono Variable"'];
  return Promise.all([...faces.map((face) => document.fonts.load(face)), document.fonts.load('400 14px "Paceloom Symbols"', '↑')]).catch(
    () => undefined,
  );
}

/** Takes the kept screen away and shows the page in its place; nothing when none is shown. */
export function leaveKeptFirstScreen(): void {
  if (shown === null) return;
  shown.screen.remove();
  shown.root.style.cssText = '';
  shown = null;
}

/**
 * The element's markup as the first screen shows it: the view's sections below the window's height are kept
 * as empty boxes of their size (nothing of them is on screen, and they are most of the markup to lay out),
 * and what only this moment showed, banners and a chart's hover tooltip, is left out.
 */
export function keptScreenHtml(element: HTMLElement, screenHeight = innerHeight): string {
  const copy = element.cloneNode(true) as HTMLElement;
  const sections = [...element.querySelectorAll('.view > *')];
  const copies = [...copy.querySelectorAll<HTMLElement>('.view > *')];
  sections.forEach((section, index) => {
    const box = section.getBoundingClientRect();
    if (box.top + scrollY < screenHeight) return;
    const below = copies[index];
    below.replaceChildren();
    below.style.boxSizing = 'border-box';
    below.style.height = `${box.height}px`;
  });
  for (const passing of copy.querySelectorAll('.banner, .tooltip')) passing.remove();
  copy.setAttribute(themeAttribute, document.documentElement.getAttribute('data-theme') ?? 'dark');
  return copy.outerHTML;
}

const themeAttribute = 'data-kept-theme';

// The document starts dark, with an inline background so that nothing flashes; the kept screen is drawn in
// the theme it was kept in, as the page's theme hook does once the settings are in.
function takeKeptTheme(kept: Element | null): void {
  const theme = kept?.getAttribute(themeAttribute);
  kept?.removeAttribute(themeAttribute);
  if (!theme) return;
  const page = document.documentElement;
  page.setAttribute('data-theme', theme);
  page.style.removeProperty('background');
  page.style.removeProperty('background-color');
}

const scriptingElements = 'script, iframe, frame, frameset, object, embed, link, meta, base, style, form';
const urlAttributes = new Set(['href', 'xlink:href', 'src', 'action', 'formaction', 'srcdoc']);

/**
 * The kept markup parsed where nothing runs or loads, then stripped of anything that could: the file is the
 * page's own, but it sits in the data folder, and nothing read from a file may run in the page.
 */
export function inertFragment(html: string): DocumentFragment {
  const template = document.createElement('template');
  template.innerHTML = html;
  const fragment = template.content;
  for (const element of fragment.querySelectorAll(scriptingElements)) element.remove();
  for (const element of fragment.querySelectorAll('*')) {
    for (const { name, value } of [...element.attributes]) {
      if (name.toLowerCase().startsWith('on') || (urlAttributes.has(name.toLowerCase()) && runsScript(value))) {
        element.removeAttribute(name);
      }
    }
  }
  return fragment;
}

// Browsers drop whitespace and control characters inside a scheme, so "java\tscript:" runs too.
function runsScript(url: string): boolean {
  const scheme = [...url]
    .filter((character) => character > ' ')
    .join('')
    .toLowerCase();
  return scheme.startsWith('javascript:') || scheme.startsWith('data:') || scheme.startsWith('vbscript:');
}
