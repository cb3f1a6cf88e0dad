import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { App } from './App';
import { type FakeCoreState, installFakeCore } from '../testing/fakeCore';
import { views } from './frame/views';
import { emptyStore, oneRunStore, tenYearStore } from '../testing/storeFixtures';
import { todayIso } from '../platform/widgets/today';

afterEach(() => vi.unstubAllGlobals());

/** What a person can read: the text, tooltips and labels, and the values shown in fields. */
function shownTexts(root: HTMLElement): string[] {
  const texts = [root.textContent ?? ''];
  for (const element of root.querySelectorAll('*')) {
    for (const name of ['title', 'aria-label', 'placeholder']) {
      const value = element.getAttribute(name);
      if (value) texts.push(value);
    }
    if (element instanceof HTMLInputElement && element.type !== 'date') texts.push(element.value);
  }
  return texts;
}

const faults: Array<[string, RegExp]> = [
  ['a plural after one', /(?<![\d.,])1 (?!(?:bpm|km|min|h|s|m)\b)[a-z]+s\b/],
  ['a hyphen for a minus', /(?<![\p{L}\p{N}])-\d/u],
  ['NaN', /NaN/],
  ['undefined', /undefined/],
  ['Infinity', /Infinity/],
  ['a template', /\{\{/],
  ['nested parentheses', /\(\(/],
  // "(a) (b)": one aside after another; a repeat's "4× (800 m (3:37/km) + …)" nests by design and passes.
  ['doubled parentheses', /\) \(/],
];

function faultsIn(where: string): string[] {
  return shownTexts(document.body).flatMap((text) =>
    faults.flatMap(([name, pattern]) => {
      const found = pattern.exec(text);
      return found ? [`${where}: ${name}: …${text.slice(Math.max(0, found.index - 40), found.index + 40)}…`] : [];
    }),
  );
}

async function visitEveryView(store: Partial<FakeCoreState>): Promise<string[]> {
  installFakeCore(store);
  render(<App />);
  await waitFor(() => expect(screen.queryByText('Loading your training…')).toBeNull());
  const found: string[] = [];
  for (const view of views) {
    fireEvent.click(screen.getByRole('button', { name: view.label }));
    await waitFor(() => expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(view.label));
    // Cards that compute after the first paint (metrics, forecasts) get their turn.
    await new Promise((resolve) => setTimeout(resolve, 50));
    found.push(...faultsIn(view.label));
    for (const name of openedIn[view.id] ?? []) {
      const opener = screen.queryByRole('button', { name });
      if (!opener || (opener as HTMLButtonElement).disabled) continue;
      fireEvent.click(opener);
      await new Promise((resolve) => setTimeout(resolve, 50));
      found.push(...faultsIn(`${view.label} › ${name}`));
    }
  }
  found.push(...(await walkTheSetup()));
  return found;
}

// What a view opens in place: cards, tabs and switches whose texts are not shown at first.
const openedIn: Partial<Record<string, string[]>> = {
  macro: ['Plan library', 'Share', 'Send my progress', 'Open a file', 'Show table'],
  standing: ['Shape & race', 'Profile', 'Recovery', 'Load & volume'],
};

async function walkTheSetup(): Promise<string[]> {
  fireEvent.click(screen.getByRole('button', { name: 'Settings' }));
  fireEvent.click(await screen.findByRole('button', { name: 'Run the setup again' }));
  await waitFor(() => expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Setup'));
  const found = faultsIn('Setup');
  for (let step = 1; step < 5; step++) {
    const next = screen.queryByRole('button', { name: 'Next' });
    if (!next || (next as HTMLButtonElement).disabled) break;
    fireEvent.click(next);
    await new Promise((resolve) => setTimeout(resolve, 50));
    found.push(...faultsIn(`Setup step ${step + 1}`));
  }
  return found;
}

describe('every view reads right', () => {
  it.each([
    ['ten years', () => tenYearStore(todayIso())],
    ['one run', () => oneRunStore(todayIso())],
    ['one run whose stored metrics are of the wrong shape', () => ({ ...oneRunStore(todayIso()), metrics: [{ activityId: 'garmin:1', version: 2, json: '{"bestDistances":"x"}' }] })],
    ['an empty store', () => emptyStore()],
  ])('with %s', async (_name, store) => {
    expect(await visitEveryView(store())).toEqual([]);
  });
});
