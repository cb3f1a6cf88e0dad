/**
 * The first screen as the page last drew it, painted at start while the page reads the store and works
 * the same screen out again. The core answers it only while the store is unchanged since it was kept and
 * the key (this build, today, the window's size) is the same, so it shows what the page is about to show;
 * it stays inert, in front of the page, until the page's own screen with the data is committed.
 *
 * @example
 *   await showKeptFirstScreen(root);          // as the document starts, before the app renders into root
 *   leaveKeptFirstScreen();                   // in the commit that draws the data
 *   keptScreenHtml(appElement);               // what to keep for the next start
 */
import { invoke } from '../../platform/ipc';
import { todayIso } from '../../platform/widgets/today';

/** The build: the page's own script's address, which names its content. */
const build = import.meta.url;

interface Shown {
  screen: HTMLElement;
  styles: HTMLStyleElement;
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

/** Paints the kept screen in front of `root` when the core still has one for this key; otherwise nothing. */
export async function showKeptFirstScreen(root: HTMLElement): Promise<void> {
  let html: unknown;
  try {
    html = await invoke('get_first_screen', { key: firstScreenKey() });
  } catch {
    return;
  }
  if (typeof html !== 'string' || html === '') return;
  // The app's styles come with its code; the kept screen brings its own copy, dropped once it leaves.
  const { default: css } = await import('../../assets/styles.css?inline');
  const styles = document.createElement('style');
  styles.textContent = css;
  document.head.append(styles);
  const screen = document.createElement('div');
  screen.inert = true;
  screen.setAttribute('aria-busy', 'true');
  screen.append(inertFragment(html));
  root.before(screen);
  root.style.cssText = behindKeptScreen;
  shown = { screen, styles, root };
}

/** Takes the kept screen away and shows the page in its place; nothing when none is shown. */
export function leaveKeptFirstScreen(): void {
  if (shown === null) return;
  shown.screen.remove();
  shown.styles.remove();
  shown.root.style.cssText = '';
  shown = null;
}

/** The element's markup without what only this moment showed: banners and a chart's hover tooltip. */
export function keptScreenHtml(element: HTMLElement): string {
  const copy = element.cloneNode(true) as HTMLElement;
  for (const passing of copy.querySelectorAll('.banner, .tooltip')) passing.remove();
  return copy.outerHTML;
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
