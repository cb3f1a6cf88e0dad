import { act, render, waitFor } from '@testing-library/react';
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

const shownText = () => [...document.querySelectorAll('.later-view')].map((view) => view.textContent);
const renders = (name: string) => rendered.mock.calls.filter(([view]) => view === name).length;

async function drawnAhead(...names: string[]) {
  await waitFor(() => expect(names.every((name) => renders(name) > 0)).toBe(true));
  // The last one's copy is laid out after its content is committed.
  await act(() => new Promise((resolve) => setTimeout(resolve, 10)));
}

it('draws the views not shown ahead, one after another, hidden, out of the document and without their effects', async () => {
  const { rerender } = render(<Views shown={null} ahead={false} />);
  await act(() => new Promise((resolve) => setTimeout(resolve, 10)));
  expect(rendered).not.toHaveBeenCalled();

  rerender(<Views shown={null} />);
  await drawnAhead('season', 'week', 'methods');
  expect([...new Set(rendered.mock.calls.map(([name]) => name))]).toEqual(['season', 'week', 'methods']);
  expect(shownText()).toEqual([]);
  expect(effects).not.toHaveBeenCalled();
});

it('shows a view drawn ahead without drawing it again, in the page, with its effects run then', async () => {
  const { rerender } = render(<Views shown={null} />);
  await drawnAhead('season', 'week', 'methods');
  const before = { season: renders('season'), week: renders('week'), methods: renders('methods') };

  rerender(<Views shown="week" />);
  expect(shownText()).toEqual(['week 0']);
  expect(document.querySelector('main .later-view')).not.toBeNull();
  expect(effects.mock.calls).toEqual([['week'], ['week']]);
  expect({ season: renders('season'), week: renders('week'), methods: renders('methods') }).toEqual(before);
});

it('draws a view left afresh, ahead again once no view was shown for a second', async () => {
  const { rerender, getByRole } = render(<Views shown="week" />);
  await drawnAhead('season', 'methods');
  act(() => getByRole('button').click());
  expect(shownText()).toEqual(['week 1']);

  rerender(<Views shown="season" />);
  expect(shownText()).toEqual(['season 0']);
  const weekRenders = renders('week');
  await act(() => new Promise((resolve) => setTimeout(resolve, 500)));
  expect(renders('week')).toBe(weekRenders);
  await waitFor(() => expect(renders('week')).toBeGreaterThan(weekRenders), { timeout: 2000 });

  rerender(<Views shown="week" />);
  expect(shownText()).toEqual(['week 0']);
});

it('draws a hidden view afresh when it is handed something else, and a shown one goes on with its state', async () => {
  const { rerender, getByRole } = render(<Views shown={null} start={1} />);
  await drawnAhead('season', 'week', 'methods');
  rerender(<Views shown={null} start={3} />);
  rerender(<Views shown="week" start={5} />);
  expect(shownText()).toEqual(['week 5']);

  act(() => getByRole('button').click());
  rerender(<Views shown="week" start={7} />);
  expect(shownText()).toEqual(['week 6']);
});

it('lays a copy of each view drawn ahead out once, shown, in the page; its chart is drawn at the width laid out and not measured again when shown', async () => {
  const laidOut: string[] = [];
  const layoutBox = () => document.querySelector('.views-layout-box');
  const observer = new MutationObserver((records) => {
    for (const record of records) {
      if (record.target !== layoutBox()) continue;
      for (const node of record.addedNodes) {
        const view = node instanceof Element ? node.querySelector<HTMLElement>('.later-view') : null;
        if (view) laidOut.push(`${view.textContent} display:${view.style.display || 'own'}`);
      }
    }
  });
  observer.observe(document.body, { childList: true, subtree: true });
  const measure = vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const width = this.matches('[data-measured]') && layoutBox()?.contains(this) ? 640 : 0;
    return { width, height: 0, x: 0, y: 0, top: 0, left: 0, right: width, bottom: 0, toJSON: () => ({}) };
  });
  chartWidths.length = 0;

  const { rerender } = render(<Views shown={null} chart />);
  await drawnAhead('week', 'methods');
  await waitFor(() => expect(chartWidths.at(-1)).toBe(640));
  observer.disconnect();
  // The chart's view twice: drawn without a width first, then at the width its copy was laid out at.
  expect(laidOut).toEqual([' display:own', '640 display:own', 'week 0 display:own', 'methods 0 display:own']);
  expect(layoutBox()?.childNodes.length).toBe(0);
  expect(effects).not.toHaveBeenCalled();

  const calls = measure.mock.calls.length;
  const drawn = chartWidths.length;
  rerender(<Views shown="season" chart />);
  expect(shownText()).toEqual(['640']);
  expect(measure.mock.calls.length).toBe(calls);
  expect(chartWidths.length).toBe(drawn);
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
