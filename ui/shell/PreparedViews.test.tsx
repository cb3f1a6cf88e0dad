import { act, render, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { useMeasuredWidth } from '../platform/hooks/useElementWidth';
import { PreparedViews } from './PreparedViews';

type Id = 'season' | 'week' | 'methods';

const rendered = vi.fn();
const effects = vi.fn();

beforeEach(() => vi.clearAllMocks());
afterEach(() => vi.restoreAllMocks());

/** A view with state of its own, started from what it is handed. */
function LaterView({ name, start = 0 }: { name: string; start?: number }) {
  rendered(name);
  const [count, setCount] = useState(start);
  useLayoutEffect(() => effects(name), [name]);
  useEffect(() => effects(name), [name]);
  return (
    <button type="button" className="later-view" onClick={() => setCount(count + 1)}>
      {name} {count}
    </button>
  );
}

function FailingView(): never {
  throw new Error('cannot draw');
}

const chartWidths: (number | null)[] = [];

/** A view whose chart is drawn at its measured width. */
function ChartView() {
  const ref = useRef<HTMLDivElement>(null);
  const width = useMeasuredWidth(ref, 500, 'chart');
  chartWidths.push(width);
  return (
    <div className="later-view">
      <div ref={ref} data-measured="chart">
        {width}
      </div>
    </div>
  );
}

function Views({ shown, ahead = true, start = 0, failing = false, chart = false }: { shown: Id | null; ahead?: boolean; start?: number; failing?: boolean; chart?: boolean }) {
  const views = [
    { id: 'season' as const, element: chart ? <ChartView /> : <LaterView name="season" /> },
    { id: 'week' as const, element: failing ? <FailingView /> : <LaterView name="week" start={start} /> },
    { id: 'methods' as const, element: <LaterView name="methods" /> },
  ];
  return (
    <main>
      <PreparedViews views={views} shown={shown} ahead={ahead} />
    </main>
  );
}

/** The views a person can see and reach: those drawn ahead are in the page, hidden and of no height. */
const shownText = () => [...document.querySelectorAll('.later-view')].filter((view) => !view.closest('[aria-hidden="true"]')).map((view) => view.textContent);
const aheadText = () => [...document.querySelectorAll('.prepared-view-ahead[aria-hidden="true"] .later-view')].map((view) => view.textContent);
const renders = (name: string) => rendered.mock.calls.filter(([view]) => view === name).length;

async function drawnAhead(...names: string[]) {
  await waitFor(() => expect(names.every((name) => renders(name) > 0)).toBe(true));
  // The last one's copy is laid out after its content is committed.
  await act(() => new Promise((resolve) => setTimeout(resolve, 10)));
}

it('draws the views not shown ahead, one after another, hidden in the page and without their effects', async () => {
  const { rerender } = render(<Views shown={null} ahead={false} />);
  await act(() => new Promise((resolve) => setTimeout(resolve, 10)));
  expect(rendered).not.toHaveBeenCalled();

  rerender(<Views shown={null} />);
  await drawnAhead('season', 'week', 'methods');
  expect([...new Set(rendered.mock.calls.map(([name]) => name))]).toEqual(['season', 'week', 'methods']);
  expect(shownText()).toEqual([]);
  expect(aheadText()).toEqual(['season 0', 'week 0', 'methods 0']);
  expect(effects).not.toHaveBeenCalled();
});

it('shows a view drawn ahead without drawing it again, in the page, with its effects run then', async () => {
  const { rerender } = render(<Views shown={null} />);
  await drawnAhead('season', 'week', 'methods');
  const before = { season: renders('season'), week: renders('week'), methods: renders('methods') };

  const weekNode = [...document.querySelectorAll('.later-view')].find((view) => view.textContent === 'week 0');
  rerender(<Views shown="week" />);
  expect(shownText()).toEqual(['week 0']);
  expect(aheadText()).toEqual(['season 0', 'methods 0']);
  // The very node drawn ahead, so its style and layout are kept.
  expect(document.querySelector('.prepared-view:not(.prepared-view-ahead) .later-view')).toBe(weekNode);
  expect(effects.mock.calls).toEqual([['week'], ['week']]);
  expect({ season: renders('season'), week: renders('week'), methods: renders('methods') }).toEqual(before);
});

it('draws a view left afresh, ahead again once no view was shown for a second', async () => {
  const { rerender, getByRole } = render(<Views shown="week" />);
  await drawnAhead('season', 'methods');
  act(() => getByRole('button', { name: /^week/ }).click());
  expect(shownText()).toEqual(['week 1']);

  rerender(<Views shown="season" />);
  expect(shownText()).toEqual(['season 0']);
  const weekRenders = renders('week');
  await act(() => new Promise((resolve) => setTimeout(resolve, 500)));
  expect(renders('week')).toBe(weekRenders);
  await waitFor(() => expect(renders('week')).toBeGreaterThan(weekRenders));

  rerender(<Views shown="week" />);
  expect(shownText()).toEqual(['week 0']);
});

it('draws a hidden view afresh when it is handed something else, and a shown one goes on with its state', async () => {
  const { rerender, getByRole } = render(<Views shown={null} start={1} />);
  await drawnAhead('season', 'week', 'methods');
  rerender(<Views shown={null} start={3} />);
  rerender(<Views shown="week" start={5} />);
  expect(shownText()).toEqual(['week 5']);

  act(() => getByRole('button', { name: /^week/ }).click());
  rerender(<Views shown="week" start={7} />);
  expect(shownText()).toEqual(['week 6']);
});

it('hides the views drawn ahead from assistive technologies and the keyboard, and gives a view shown its tab stops back', async () => {
  const user = userEvent.setup();
  const { getByRole, rerender } = render(
    <>
      <button type="button">before</button>
      <Views shown="week" />
      <button type="button">after</button>
    </>,
  );
  await drawnAhead('season', 'methods');
  expect([...document.querySelectorAll('.prepared-view')].map((node) => [node.textContent, node.getAttribute('aria-hidden')])).toEqual([
    ['season 0', 'true'],
    ['week 0', null],
    ['methods 0', 'true'],
  ]);
  const focused = () => document.activeElement?.textContent;

  await user.click(getByRole('button', { name: /^week/ }));
  expect(focused()).toBe('week 1');
  await user.tab();
  expect(focused()).toBe('after');
  await user.tab({ shift: true });
  expect(focused()).toBe('week 1');
  await user.tab({ shift: true });
  expect(focused()).toBe('before');

  rerender(
    <>
      <button type="button">before</button>
      <Views shown="methods" />
      <button type="button">after</button>
    </>,
  );
  const methods = getByRole('button', { name: /^methods/ });
  expect([methods.getAttribute('tabindex'), methods.closest('.prepared-view')?.getAttribute('aria-hidden')]).toEqual([null, null]);
  await user.click(getByRole('button', { name: 'after' }));
  await user.tab({ shift: true });
  expect(focused()).toBe('methods 0');
});

it('lays each view drawn ahead out where it is, in the page, at its width; its chart is drawn at the width laid out and not measured again when shown', async () => {
  // Only what is in the page and shown by its styles has a width.
  const laidOut = (element: Element) => element.isConnected && !element.closest('[style*="display: none"]');
  const measure = vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const width = this.matches('[data-measured], .prepared-view') && laidOut(this) ? 640 : 0;
    return { width, height: 0, x: 0, y: 0, top: 0, left: 0, right: width, bottom: 0, toJSON: () => ({}) };
  });
  chartWidths.length = 0;

  const { rerender } = render(<Views shown={null} chart />);
  await drawnAhead('week', 'methods');
  await waitFor(() => expect(chartWidths.at(-1)).toBe(640));
  // Drawn without a width first, then at the width it was laid out at.
  expect(chartWidths).toEqual([null, 640]);
  expect(aheadText()).toEqual(['640', 'week 0', 'methods 0']);
  expect(effects).not.toHaveBeenCalled();
  // Held at the width it was laid out at while hidden, so a resized window does not lay it out again.
  const node = document.querySelector<HTMLElement>('.prepared-view')!;
  expect(node.style.width).toBe('640px');

  const calls = measure.mock.calls.length;
  rerender(<Views shown="season" chart />);
  expect(shownText()).toEqual(['640']);
  expect(node.style.width).toBe('');
  expect(measure.mock.calls.length).toBe(calls);
  expect(chartWidths).toEqual([null, 640]);
});

it('leaves the shown view and the others as they are when a view fails to draw ahead', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const { rerender } = render(<Views shown="season" failing />);
  await waitFor(() => expect(renders('season')).toBeGreaterThan(0));
  await act(() => new Promise((resolve) => setTimeout(resolve, 100)));
  expect(shownText()).toEqual(['season 0']);
  expect(effects.mock.calls).toEqual([['season'], ['season']]);

  rerender(<Views shown="methods" failing />);
  expect(shownText()).toEqual(['methods 0']);
});
