import { render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { makeRow } from '../../engine/activities/activityFixtures';
import { installFakeCore } from '../../testing/fakeCore';
import { App } from '../App';
import {
  firstScreenKey,
  inertFragment,
  keptScreenElementId,
  keptScreenHtml,
  leaveKeptFirstScreen,
  showKeptFirstScreen,
} from './keptFirstScreen';

// The test document loads nothing: the faces and the app's stylesheet, which the built document names in a
// preload, are in at once.
let sheetsLoad: MutationObserver;
beforeEach(() => {
  Object.defineProperty(document, 'fonts', { value: { load: vi.fn(() => Promise.resolve([])) }, configurable: true });
  document.head.innerHTML = '<link rel="preload" href="/assets/renderApp-1.css" as="style" crossorigin>';
  sheetsLoad = new MutationObserver((changes) => {
    for (const added of changes.flatMap((change) => [...change.addedNodes])) added.dispatchEvent(new Event('load'));
  });
  sheetsLoad.observe(document.head, { childList: true });
});

afterEach(() => {
  sheetsLoad.disconnect();
  document.head.replaceChildren();
  leaveKeptFirstScreen();
  document.documentElement.removeAttribute('data-theme');
  document.body.replaceChildren();
  vi.unstubAllGlobals();
});

/** The element the core writes into the entry document's head, holding `data` as it is given. */
function carry(data: string): void {
  const element = document.createElement('script');
  element.type = 'application/json';
  element.id = keptScreenElementId;
  element.textContent = data;
  document.head.append(element);
}

const carryKept = (html: string, key = firstScreenKey()) => carry(JSON.stringify({ key, html }));

const markupOf = (fragment: DocumentFragment) => {
  const holder = document.createElement('div');
  holder.append(fragment);
  return holder.innerHTML;
};

describe('inertFragment', () => {
  it.each([
    ['<div class="tile" onclick="run()">5 km</div>', '<div class="tile">5 km</div>'],
    ['<p>a<script>run()</script>b</p>', '<p>ab</p>'],
    ['<img src="x" onerror="run()">', '<img src="x">'],
    ['<a href="java\tscript:run()">x</a>', '<a>x</a>'],
    ['<a href=" JAVASCRIPT:run()">x</a>', '<a>x</a>'],
    ['<iframe srcdoc="<script>run()</script>"></iframe><p>kept</p>', '<p>kept</p>'],
    ['<svg><a xlink:href="javascript:run()"><text>t</text></a></svg>', '<svg><a><text>t</text></a></svg>'],
    ['<link rel="stylesheet" href="x.css"><style>p{}</style><p>kept</p>', '<p>kept</p>'],
  ])('strips what could run or load: %s', (html, expected) => {
    expect(markupOf(inertFragment(html))).toBe(expected);
  });

  it('keeps the markup a screen is drawn with', () => {
    const html =
      '<div class="app" aria-label="Readiness" style="width: 50%;"><a href="#shape">Shape</a>' +
      '<svg viewBox="0 0 10 10"><path d="M0 0L10 10" class="line"></path></svg></div>';
    expect(markupOf(inertFragment(html))).toBe(html);
  });
});

describe('keptScreenHtml', () => {
  it('leaves out banners and tooltips, which belong to the moment', () => {
    const app = document.createElement('div');
    app.className = 'app';
    app.innerHTML =
      '<div class="banner-slot"><div class="banner">Synced</div></div><p>Fitness 42</p><div class="tooltip">Tue</div>';
    expect(keptScreenHtml(app)).toBe(
      '<div class="app" data-kept-theme="dark"><div class="banner-slot"></div><p>Fitness 42</p></div>',
    );
    expect(app.querySelector('.banner')).not.toBeNull();
  });

  it('keeps the sections below the screen as empty boxes of their height', () => {
    const app = document.createElement('div');
    app.innerHTML = '<div class="view"><section>Tiles</section><section>Charts<svg></svg></section></div>';
    const [tiles, charts] = app.querySelectorAll('section');
    tiles.getBoundingClientRect = () => new DOMRect(0, 100, 800, 300);
    charts.getBoundingClientRect = () => new DOMRect(0, 900, 800, 1200.5);
    expect(keptScreenHtml(app, 820)).toBe(
      '<div data-kept-theme="dark"><div class="view"><section>Tiles</section><section style="box-sizing: border-box; height: 1200.5px;"></section></div></div>',
    );
  });
});

describe('showKeptFirstScreen', () => {
  it('paints the kept screen, inert, in front of the page until it leaves', async () => {
    carryKept('<div class="app" data-kept-theme="light"><p onclick="run()">Fitness 42</p></div>');
    const root = document.createElement('div');
    root.id = 'root';
    document.body.append(root);

    await showKeptFirstScreen(root);
    const kept = root.previousElementSibling as HTMLElement;
    expect(kept.textContent).toBe('Fitness 42');
    expect(kept.inert).toBe(true);
    expect(kept.querySelector('[onclick]')).toBeNull();
    // Drawn in the theme it was kept in, which the page's own theme then keeps.
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
    expect(kept.querySelector('[data-kept-theme]')).toBeNull();
    expect(root.style.visibility).toBe('hidden');
    expect(document.querySelector('link[rel="stylesheet"]')?.getAttribute('href')).toBe('/assets/renderApp-1.css');
    expect(document.getElementById(keptScreenElementId)).toBeNull();

    leaveKeptFirstScreen();
    expect(root.previousElementSibling).toBeNull();
    expect(root.getAttribute('style')).toBe('');
    // The app's code finds its stylesheet in place.
    expect(document.querySelectorAll('link[rel="stylesheet"]')).toHaveLength(1);
  });

  it.each([
    ['none', null],
    ['one kept under another key (another day, or another window size)', JSON.stringify({ key: 'another', html: '<p>x</p>' })],
    ['damaged data', '{"key": '],
    ['no markup', JSON.stringify({ key: firstScreenKey(), html: 7 })],
  ])('leaves the page as it is when the document carries %s', async (_case, data) => {
    if (data !== null) carry(data);
    const root = document.createElement('div');
    document.body.append(root);
    expect(await showKeptFirstScreen(root)).toBe(false);
    expect(document.body.children).toHaveLength(1);
    expect(root.getAttribute('style')).toBeNull();
    expect(document.getElementById(keptScreenElementId)).toBeNull();
  });
});

describe('the page and the kept screen', () => {
  it('stays until the page draws the data, then leaves, and the page keeps its own first screen at the data’s generation', async () => {
    const core = installFakeCore({ activities: [makeRow({ id: 'strava:1', start_local: '2026-03-02T07:00:00' })] });
    carryKept('<div class="app" data-kept-theme="light"><p>Kept</p></div>');
    core.answerWith('store_generation', () => 7);
    const root = document.createElement('div');
    document.body.append(root);
    await showKeptFirstScreen(root);
    const metrics = core.hold('list_activity_metrics');
    render(<App />, { container: root });

    await metrics.reached;
    expect(screen.getByText('Kept')).toBeTruthy();
    // The page behind it does not turn the document dark before the settings are read.
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
    metrics.release();
    await screen.findByText(/^1 activity from/);
    expect(screen.queryByText('Kept')).toBeNull();
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');

    await waitFor(() => expect(core.commands()).toContain('keep_first_screen'));
    const kept = core.calls.find((call) => call.command === 'keep_first_screen')?.args;
    expect(kept?.generation).toBe(7);
    expect(kept?.key).toBe(firstScreenKey());
    expect(kept?.html).toMatch(/^<div class="app[^>]*>.*1 activity from/);
  });
});
