import { fireEvent, render, screen } from '@testing-library/react';
import { Profiler } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { BarChart } from './BarChart';
import { GarminCredit } from './GarminCredit';
import { LineChart } from './LineChart';
import { Meter } from './Meter';
import { Tile } from './Tile';

const noNaN = (container: HTMLElement) => {
  for (const element of container.querySelectorAll('svg *')) {
    for (const attribute of element.getAttributeNames()) expect(element.getAttribute(attribute)).not.toMatch(/NaN|Infinity/);
  }
};

describe('LineChart', () => {
  it.each([
    ['no finite value', ['2024-01-01', '2024-01-02'], [null, NaN]],
    ['one value', ['2024-01-01'], [5]],
    ['no dates at all', [], []],
  ])('renders %s without throwing or writing NaN', (_, dates, values) => {
    const { container } = render(
      <LineChart title="Fitness" dates={dates} series={[{ id: 'a', label: 'A', color: 'var(--series-1)', values }]} band={{ lower: values, upper: values, label: 'Band' }} zeroFill={{ above: 'Fresh', below: 'Fatigued' }} />,
    );
    noNaN(container);
    fireEvent.pointerMove(container.querySelector('svg')!, { clientX: 40 });
    noNaN(container);
  });

  it('labels itself with title and insight, ends each series with its value, and shows a tooltip on hover', () => {
    const { container } = render(
      <LineChart
        title="Fitness and fatigue"
        insight="Fitness 50"
        period="week"
        dates={['2024-01-01', '2024-01-08', '2024-01-15']}
        series={[
          { id: 'f', label: 'Fitness', color: 'var(--series-1)', values: [40, 45, 50] },
          { id: 'a', label: 'Fatigue', short: 'Fat', color: 'var(--context)', values: [30, 70, 52], context: true },
        ]}
        markers={{ indices: [1, 2], color: 'var(--warning)', label: 'Marked', style: 'segments' }}
      />,
    );
    expect(screen.getByRole('img', { name: 'Fitness and fatigue: Fitness 50' })).toBeTruthy();
    expect([...container.querySelectorAll('.end-label, .context-label')].map((t) => t.textContent)).toEqual(['Fat 52', 'Fitness 50']);
    expect(container.querySelector('.legend')?.textContent).toContain('Marked (1 period)');
    fireEvent.pointerMove(container.querySelector('svg')!, { clientX: 384 });
    expect(container.querySelector('.tooltip-title')?.textContent).toBe('Week of 8 Jan 2024 · average');
    expect([...container.querySelectorAll('.tooltip-row')].map((r) => r.textContent)).toEqual([' Fitness 45', ' Fatigue 70', 'Marked']);
    fireEvent.pointerLeave(container.querySelector('svg')!);
    expect(container.querySelector('.tooltip')).toBeNull();
  });
});

describe('LineChart with ten years of days', () => {
  // 800 px wide (the width before any measurement) less the margins: 688 pixel columns.
  const columns = 800 - 40 - 72;
  const days = 3650;
  const dates = Array.from({ length: days }, (_, i) => new Date(Date.UTC(2016, 0, 1) + i * 86_400_000).toISOString().slice(0, 10));
  const wave = (i: number) => 50 + 20 * Math.sin(i / 9);
  const values = dates.map((_, i) => (i % 400 === 399 ? null : wave(i)));
  const pointsOf = (d: string) => d.match(/[ML]/g)?.length ?? 0;

  it.each(['dots', 'segments'] as const)('draws at most one point per pixel column in every path (%s markers)', (style) => {
    const { container } = render(
      <LineChart
        title={`Ten years ${style}`}
        dates={dates}
        series={[
          { id: 'main', label: 'Main', color: 'var(--series-1)', values },
          { id: 'night', label: 'Night', color: 'var(--context)', values: values.map((v) => (v === null ? null : v + 3)), context: true },
        ]}
        band={{ lower: values.map((v) => (v === null ? null : v - 5)), upper: values.map((v) => (v === null ? null : v + 5)), label: 'Usual' }}
        markers={{ indices: dates.map((_, i) => i).filter((i) => i % 3 === 0), color: 'var(--warning)', label: 'Marked', style: style === 'segments' ? 'segments' : undefined }}
        zeroFill={{ above: 'Fresh', below: 'Fatigued' }}
      />,
    );
    const paths = [...container.querySelectorAll('svg path')].map((path) => path.getAttribute('d') ?? '');
    const drawnPoints = paths.reduce((total, d) => total + pointsOf(d), 0);
    // Two lines, the band (top and bottom), the zero area twice (above and below) and the markers:
    // seven sets of about one point per column, where each would hold 3,650 points undrawn.
    expect(drawnPoints).toBeLessThanOrEqual(8 * (columns + 1));
    expect(container.querySelectorAll('svg circle').length).toBeLessThanOrEqual(columns + 1 + 2);
    noNaN(container);
  });
});

describe('chart width', () => {
  it('draws a chart shown again at once at the width it last had', () => {
    const box = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ width: 612 } as DOMRect);
    let commits = 0;
    const chart = (
      <Profiler id="chart" onRender={() => (commits += 1)}>
        <BarChart title="Width kept" bars={[{ x: '2024-01-01', value: 3 }]} color="var(--series-1)" unit="km" />
      </Profiler>
    );
    const first = render(chart);
    expect(first.container.querySelector('svg')?.getAttribute('width')).toBe('612');
    expect(commits).toBe(2);
    first.unmount();
    commits = 0;
    box.mockClear();
    const again = render(chart);
    expect(again.container.querySelector('svg')?.getAttribute('width')).toBe('612');
    expect(commits).toBe(1);
    // Nothing measured at mount: a measure there lays the whole page out ahead of its frame.
    expect(box).not.toHaveBeenCalled();
    box.mockRestore();
  });
});

describe('BarChart', () => {
  it('puts the whole value on the tallest bar and a per-week average in a monthly tooltip', () => {
    const { container } = render(
      <BarChart title="Running" unit="km" color="var(--series-1)" period="month" bars={[{ x: '2024-01-01', value: 41.26 }, { x: '2024-02-01', value: 12 }, { x: '2024-03-01', value: 0 }]} />,
    );
    expect(container.querySelector('.end-label')?.textContent).toBe('41');
    // Both bars of some height, drawn in one path: the latest (of no height) is the only coloured one.
    expect(container.querySelectorAll('svg path').length).toBe(1);
    expect(container.querySelector('svg path')?.getAttribute('d')?.match(/M/g)).toHaveLength(2);
    fireEvent.pointerEnter(container.querySelectorAll('.hover-target')[0]);
    expect(container.querySelector('.tooltip-title')?.textContent).toBe('Jan 2024');
    expect(container.querySelector('.tooltip-row')?.textContent).toBe(' 41.3 km/week on average');
    noNaN(container);
  });

  it('keeps one hover target however many bars it draws, and shows the bar under the pointer', () => {
    const bars = Array.from({ length: 53 }, (_, i) => ({ x: `2024-${String(1 + (i % 12)).padStart(2, '0')}-01`, value: 10 + i }));
    const { container } = render(<BarChart title="Running" unit="km" color="var(--series-1)" period="month" bars={bars} />);
    const targets = container.querySelectorAll('.hover-target');
    expect(targets.length).toBe(1);
    expect(container.querySelectorAll('svg rect').length).toBe(1);
    const slot = Number(targets[0].getAttribute('width')) / bars.length;
    fireEvent.pointerMove(targets[0], { clientX: slot * 2.5 });
    expect(container.querySelector('.tooltip-row')?.textContent).toBe(' 12.0 km/week on average');
    noNaN(container);
  });

  it('draws no bars for none or all-zero values', () => {
    const { container } = render(<BarChart title="Empty" unit="km" color="var(--series-1)" bars={[{ x: '2024-01-01', value: 0 }]} />);
    expect(container.querySelectorAll('svg path').length).toBe(0);
    noNaN(container);
  });
});

describe('Meter', () => {
  it.each([
    ['over the scale', 150, 0, 'Weekly volume 150 %', 100, 0],
    ['with an extra part', 90, 60, 'Weekly volume 90 % · 150 % with cycling', (90 / 130) * 100, (40 / 130) * 100],
    ['an extra part of 0.5 or less adds nothing to the head', 80, 0.4, 'Weekly volume 80 %', (80 / 130) * 100, (0.4 / 130) * 100],
    ['below zero', -5, 0, 'Weekly volume −5 %', 0, 0],
  ])('%s', (_, pct, extraPct, head, fill, extra) => {
    const { container } = render(<Meter label="Weekly volume" pct={pct} extraPct={extraPct} extraLabel="with cycling" detail="40 km/week running" />);
    expect(container.querySelector('.meter-head')?.textContent).toBe(head);
    expect(parseFloat((container.querySelector('.meter-fill:not(.meter-extra)') as HTMLElement).style.width)).toBeCloseTo(fill);
    const extraPart = container.querySelector('.meter-extra') as HTMLElement | null;
    expect(extraPart ? parseFloat(extraPart.style.width) : 0).toBeCloseTo(extra);
    expect(screen.getByRole('img').getAttribute('aria-label')).toBe(`Weekly volume: ${String(Math.round(pct)).replace('-', '−')} % of what a marathon needs`);
    expect(container.querySelector('.meter-target')?.getAttribute('title')).toBe('100 % = enough for the marathon');
    expect(container.querySelector('.meter-detail')?.textContent).toBe('40 km/week running');
  });
});

describe('Tile and credit', () => {
  it('writes label, value, unit and note', () => {
    const { container } = render(<Tile label="Running" value="42" unit="km/wk" note="avg of last 4 weeks" />);
    expect(container.querySelector('.tile')?.textContent).toBe('Running42 km/wkavg of last 4 weeks');
  });
  it('credits Garmin', () => {
    render(<GarminCredit what="Health data" />);
    expect(screen.getByTitle('Device data provided by Garmin Connect').textContent).toBe('Health data: Garmin Connect');
    render(<GarminCredit />);
    expect(screen.getByText('Data: Garmin Connect')).toBeTruthy();
  });
});
