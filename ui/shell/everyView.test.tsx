import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { App } from './App';
import { type FakeCoreState, installFakeCore } from './fakeCore';
import { views } from './frame/views';
import { emptyStore, oneRunStore, tenYearStore } from './storeFixtures';
import { todayIso } from './widgets/today';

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
  await waitFor(() => expect(screen.queryByText('Loading your training…')).toBeNull(), { timeout: 20_000 });
  const found: string[] = [];
  for (const view of views) {
    fireEvent.click(screen.getByRole('button', { name: view.label }));
    await waitFor(() => expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(view.label));
    // Cards that compute after the first paint (metrics, forecasts) get their turn.
    await new Promise((resolve) => setTimeout(resolve, 50));
    found.push(...faultsIn(view.label));
  }
  return found;
}

describe('every view reads right', { timeout: 120_000 }, () => {
  it.each([
    ['ten years', () => tenYearStore(todayIso())],
    ['one run', () => oneRunStore(todayIso())],
    ['an empty store', () => emptyStore()],
  ])('with %s', async (_name, store) => {
    expect(await visitEveryView(store())).toEqual([]);
  });
});
