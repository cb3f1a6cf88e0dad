import { act, render, waitFor } from '@testing-library/react';
import { useEffect, useLayoutEffect } from 'react';
import { beforeEach, expect, it, vi } from 'vitest';
import { useViewsWarmUp, ViewsWarmUp } from './ViewsWarmUp';

const laterRendered = vi.fn();
const laterEffect = vi.fn();
const shownMounted = vi.fn();

beforeEach(() => vi.clearAllMocks());

function LaterView({ name }: { name: string }) {
  laterRendered(name);
  useLayoutEffect(() => laterEffect(), []);
  useEffect(() => laterEffect(), []);
  return <p className="later-view">{name}</p>;
}

function FailingView(): never {
  throw new Error('cannot draw');
}

function ShownView() {
  useEffect(() => shownMounted(), []);
  return <p className="shown-view">Shown</p>;
}

/** The shell's part: the shown view, and the warm-up beside it until it is drawn. */
function Shell({ onDrawn, failing = false }: { onDrawn: () => void; failing?: boolean }) {
  const warmUp = useViewsWarmUp();
  const drawn = () => {
    onDrawn();
    warmUp.done();
  };
  return (
    <>
      <ShownView />
      <button type="button" onClick={warmUp.start}>
        start
      </button>
      <output>{warmUp.state}</output>
      {warmUp.state === 'warming' && (
        <ViewsWarmUp
          onDrawn={drawn}
          views={[<LaterView key="season" name="season" />, failing ? <FailingView key="week" /> : <LaterView key="week" name="week" />, <LaterView key="methods" name="methods" />]}
        />
      )}
    </>
  );
}

it('draws the later views once, unseen and without their effects, and drops them once drawn', async () => {
  const onDrawn = vi.fn();
  const { getByText, getByRole } = render(<Shell onDrawn={onDrawn} />);
  expect(laterRendered).not.toHaveBeenCalled();

  act(() => getByText('start').click());
  await waitFor(() => expect(getByRole('status').textContent).toBe('warm'));

  expect(laterRendered.mock.calls.map(([name]) => name)).toEqual(['season', 'week', 'methods']);
  expect(laterEffect).not.toHaveBeenCalled();
  expect(onDrawn).toHaveBeenCalledTimes(1);
  expect(document.querySelector('.later-view')).toBeNull();
  // The shown view stayed mounted throughout.
  expect(shownMounted).toHaveBeenCalledTimes(1);

  // Started again, it stays warm: the views are drawn ahead once.
  const renders = laterRendered.mock.calls.length;
  act(() => getByText('start').click());
  expect(getByRole('status').textContent).toBe('warm');
  expect(laterRendered).toHaveBeenCalledTimes(renders);
});

it('lays a shown copy of each drawn view out once, in the page, and takes it out at once', async () => {
  const laidOut: string[] = [];
  const observer = new MutationObserver((records) => {
    for (const record of records) {
      const inBox = (record.target as Element).classList?.contains('views-warm-up');
      for (const node of record.addedNodes) {
        const view = inBox && node instanceof Element ? node.querySelector<HTMLElement>('.later-view') : null;
        if (view) laidOut.push(`${view.textContent} display:${view.style.display || 'own'}`);
      }
    }
  });
  observer.observe(document.body, { childList: true, subtree: true });
  const { container, getByText, getByRole } = render(<Shell onDrawn={vi.fn()} />);
  act(() => getByText('start').click());
  await waitFor(() => expect(getByRole('status').textContent).toBe('warm'));
  observer.disconnect();

  expect(laidOut).toEqual(['season display:own', 'week display:own', 'methods display:own']);
  expect(container.querySelector('.later-view')).toBeNull();
  expect(laterEffect).not.toHaveBeenCalled();
});

it('leaves the shown view as it is when a later view fails to draw', async () => {
  const onDrawn = vi.fn();
  const { container, getByText, getByRole } = render(<Shell onDrawn={onDrawn} failing />);
  act(() => getByText('start').click());
  await waitFor(() => expect(laterRendered).toHaveBeenCalled());
  await act(() => new Promise((resolve) => setTimeout(resolve, 100)));
  expect(container.querySelector('.shown-view')).not.toBeNull();
  expect(shownMounted).toHaveBeenCalledTimes(1);
  expect(getByRole('status').textContent).toBe('warming');
  expect(onDrawn).not.toHaveBeenCalled();
  expect(laterEffect).not.toHaveBeenCalled();
});
