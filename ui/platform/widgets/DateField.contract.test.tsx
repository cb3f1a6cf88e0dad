import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useEffect, useState } from 'react';
import { describe, expect, it } from 'vitest';
import { addWeeks } from '../../engine/dates/dates';
import { type DateEntry, DateField } from './DateField';
import { MondayField } from './MondayField';

// Runs under several TZ values (see vite.config.ts): what the field reports must not depend on the zone.

/**
 * The three kinds of owner in the page: a form that keeps what the field reports ("" for no day), a form
 * that keeps the Monday of it (share card), and a view that moves to the Monday of a day and stays where
 * it is while the text stands for none (the Week view's "Go to week").
 */
type OwnerKind = 'form' | 'mondayForm' | 'week';

interface Trace {
  reports: Array<[string, DateEntry]>;
  /** Every value the owner held, in order. */
  held: string[];
  /** Moves the owner's value from elsewhere, as a button or a reset would. */
  moveTo?: (value: string) => void;
}

// Outside the component: a test's trace is where the owner's setter goes, not a prop the owner changes.
function connect(trace: Trace, moveTo: (value: string) => void): void {
  trace.moveTo = moveTo;
}

function Owner({ kind, initial, max, trace }: { kind: OwnerKind; initial: string; max?: string; trace: Trace }) {
  const [value, setValue] = useState(initial);
  useEffect(() => connect(trace, setValue), [trace]);
  const hold = (next: string) => {
    trace.held.push(next);
    setValue(next);
  };
  const onChange = (iso: string, entry: DateEntry) => {
    trace.reports.push([iso, entry]);
    if (kind === 'form' || kind === 'mondayForm' || iso !== '') hold(iso);
  };
  if (kind === 'form') return <DateField value={value} onChange={onChange} max={max} ariaLabel="Day" />;
  return <MondayField monday={value} onChange={onChange} ariaLabel="Day" />;
}

type Step = { type: string } | { paste: string } | { clear: true } | { leave: true };

interface Case {
  name: string;
  kind: OwnerKind;
  initial?: string;
  max?: string;
  steps: Step[];
  /** What the owner holds at the end, and the text the field shows. */
  held: string;
  text: string;
  entry: DateEntry;
  invalid?: boolean;
  /** Days the owner must never have held on the way. */
  never?: string[];
}

const cases: Case[] = [
  {
    name: 'a four-digit year typed key by key reports its day once typed in full',
    kind: 'form', steps: [{ type: '05/03/2027' }], held: '2027-03-05', text: '05/03/2027', entry: 'date', never: ['2020-03-05'],
  },
  {
    name: 'no day from the two-digit prefix of an impossible four-digit day',
    kind: 'form', steps: [{ type: '29/02/2025' }], held: '', text: '29/02/2025', entry: 'invalid', invalid: true, never: ['2020-02-29'],
  },
  {
    name: 'a two-digit year stands for no day while typed',
    kind: 'form', steps: [{ type: '5/3/27' }], held: '', text: '5/3/27', entry: 'unfinished', never: ['2027-03-05'],
  },
  {
    name: 'a two-digit year is finished by leaving the field',
    kind: 'form', steps: [{ type: '5/3/27' }, { leave: true }], held: '2027-03-05', text: '05/03/2027', entry: 'date',
  },
  {
    name: 'a pasted four-digit day is reported at once',
    kind: 'form', steps: [{ paste: '05/03/2027' }], held: '2027-03-05', text: '05/03/2027', entry: 'date',
  },
  {
    name: 'a pasted two-digit year waits for the field to be left',
    kind: 'form', steps: [{ paste: '5/3/27' }], held: '', text: '5/3/27', entry: 'unfinished',
  },
  {
    name: 'emptying the text tells the owner, which then holds no day',
    kind: 'form', initial: '2026-02-05', steps: [{ clear: true }, { leave: true }], held: '', text: '', entry: 'empty',
  },
  {
    name: 'an invalid day over a stored one leaves the owner with none',
    kind: 'form', initial: '2026-02-05', steps: [{ clear: true }, { paste: '31/04/2026' }], held: '', text: '31/04/2026', entry: 'invalid', invalid: true,
  },
  {
    name: 'a day after max is refused and marked',
    kind: 'form', max: '2026-12-02', steps: [{ type: '03/12/2026' }], held: '', text: '03/12/2026', entry: 'afterMax', invalid: true,
  },
  {
    name: 'max itself is a day',
    kind: 'form', max: '2026-12-02', steps: [{ type: '02/12/2026' }], held: '2026-12-02', text: '02/12/2026', entry: 'date',
  },
  {
    name: 'a two-digit year after max is refused once the field is left',
    kind: 'form', max: '2026-12-02', steps: [{ type: '3/12/26' }, { leave: true }], held: '', text: '03/12/2026', entry: 'afterMax', invalid: true,
  },
  {
    name: 'a year-first day is not rewritten while typed, so its day can grow',
    kind: 'form', steps: [{ type: '2026-2-15' }], held: '2026-02-15', text: '2026-2-15', entry: 'date',
  },
  {
    name: 'a year-first day is written day first on leaving',
    kind: 'form', steps: [{ type: '2026-2-15' }, { leave: true }], held: '2026-02-15', text: '15/02/2026', entry: 'date',
  },
  {
    name: 'a Monday form keeps the typed day and holds its Monday',
    kind: 'mondayForm', initial: '2026-11-02', steps: [{ clear: true }, { type: '05/03/2027' }, { leave: true }],
    held: '2027-03-01', text: '05/03/2027', entry: 'date', never: ['2020-03-02'],
  },
  {
    name: 'a Monday form holds no week while the text is no day',
    kind: 'mondayForm', initial: '2026-11-02', steps: [{ clear: true }, { type: '29/02/2025' }],
    held: '', text: '29/02/2025', entry: 'invalid', invalid: true, never: ['2020-02-24'],
  },
  {
    name: 'the week view moves to the typed week only once the year is typed in full',
    kind: 'week', initial: '2026-11-02', steps: [{ clear: true }, { type: '05/03/2027' }],
    held: '2027-03-01', text: '05/03/2027', entry: 'date', never: ['2020-03-02'],
  },
  {
    name: 'the week view stays on its week while the text is no day',
    kind: 'week', initial: '2026-11-02', steps: [{ clear: true }, { type: '31/02/2027' }], held: '2026-11-02', text: '31/02/2027', entry: 'invalid', invalid: true,
  },
];

async function run(steps: Step[]) {
  const input = screen.getByRole('textbox', { name: 'Day' }) as HTMLInputElement;
  for (const step of steps) {
    if ('type' in step) await userEvent.type(input, step.type);
    else if ('paste' in step) {
      await userEvent.click(input);
      await userEvent.paste(step.paste);
    } else if ('clear' in step) await userEvent.clear(input);
    else await userEvent.tab();
  }
  return input;
}

describe('the date field and its owners', () => {
  it.each(cases)('$name', async ({ kind, initial = '', max, steps, held, text, entry, invalid = false, never = [] }) => {
    const trace: Trace = { reports: [], held: [] };
    render(<Owner kind={kind} initial={initial} max={max} trace={trace} />);
    const input = await run(steps);
    expect(input.value).toBe(text);
    expect(trace.reports.at(-1)?.[1]).toBe(entry);
    expect(trace.held.at(-1) ?? initial).toBe(held);
    expect(input.getAttribute('aria-invalid') === 'true').toBe(invalid);
    for (const day of never) expect(trace.held).not.toContain(day);
    // A report stands for the day its text shows, or for none.
    for (const [iso, reported] of trace.reports) expect(iso === '').toBe(reported !== 'date');
  });

  it.each<OwnerKind>(['form', 'mondayForm', 'week'])('a %s takes a value moved from elsewhere in place of the typed text', async (kind) => {
    const trace: Trace = { reports: [], held: [] };
    render(<Owner kind={kind} initial="2026-11-02" trace={trace} />);
    const input = await run([{ clear: true }, { type: '31/02/2027' }]);
    act(() => trace.moveTo?.(addWeeks('2026-11-02', 1)));
    expect(input.value).toBe('09/11/2026');
    expect(input.hasAttribute('aria-invalid')).toBe(false);
  });
});
