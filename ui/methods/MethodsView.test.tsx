import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { MethodsProvider } from './MethodsProvider';
import { MethodsView } from './MethodsView';

function renderView() {
  const { container } = render(
    <MethodsProvider>
      <MethodsView />
    </MethodsProvider>,
  );
  const rowNames = () => [...container.querySelectorAll('.method-row strong')].map((el) => el.textContent);
  const areaHeadings = () => [...container.querySelectorAll('.view > .card > h2')].map((el) => el.textContent);
  // Queries by role over the whole view are slow in jsdom: find the small parts first, then look inside them.
  const searchBox = () => container.querySelector<HTMLInputElement>('input[aria-label="Search methods"]')!;
  const levelGroup = () => container.querySelector<HTMLElement>('[role="group"][aria-label="Evidence level"]')!;
  const levelButton = (name: string) => within(levelGroup()).getByRole('button', { name });
  const search = (text: string) => fireEvent.change(searchBox(), { target: { value: text } });
  const filter = (name: string) => fireEvent.click(levelButton(name));
  return { container, rowNames, areaHeadings, search, filter, searchBox, levelGroup, levelButton };
}

const allAreas = ['Shape & race', 'Training profile', 'Recovery', 'Load & volume', 'Paces & tests', 'Week checks', 'Plan checks', 'Plan library'];

// Each test renders all 74 cards and 68 sources, which takes jsdom seconds on a busy machine.
describe('the Methods view', () => {
  it('shows every card by area, the counts per level and the legend', () => {
    const { rowNames, areaHeadings, searchBox, levelGroup, levelButton } = renderView();
    expect(rowNames()).toHaveLength(74);
    expect(areaHeadings()).toEqual(['How Paceloom calculates', ...allAreas, 'Sources']);
    expect(within(levelGroup()).getAllByRole('button').map((b) => b.textContent)).toEqual([
      'All 74', 'A · Research 10', 'B · Published model or practice 24', 'C · Paceloom heuristic 33', 'Definitions 7',
    ]);
    expect(levelButton('Definitions 7').getAttribute('title')).toBe('A plain count, sum or average.');
    expect(searchBox().getAttribute('placeholder')).toMatch(/^Search methods and sources \(.*taper.*HRV.*\)$/);
  });

  it('filters by level, and choosing the active level again shows all cards', () => {
    const { rowNames, areaHeadings, filter, levelButton } = renderView();
    filter('Definitions 7');
    expect(rowNames()).toEqual([
      'Best efforts', 'Weekly volume', 'Time in heart-rate zones', 'Fitness trend and goal gap',
      'Workout profile', 'Edited volume', 'Planned vs done (progress files)',
    ]);
    expect(areaHeadings()).toEqual(['How Paceloom calculates', 'Training profile', 'Load & volume', 'Paces & tests', 'Week checks', 'Plan checks']);
    expect(levelButton('Definitions 7').getAttribute('aria-pressed')).toBe('true');

    filter('Definitions 7');
    expect(rowNames()).toHaveLength(74);
    expect(areaHeadings()).toContain('Sources');
    expect(levelButton('All 74').getAttribute('aria-pressed')).toBe('true');

    filter('A · Research 10');
    filter('All 74');
    expect(rowNames()).toHaveLength(74);
  });

  it.each([
    ['hrv', 'HRV, 7-day average'],
    ['  HRV ', 'HRV, 7-day average'],
    ['Tandá', 'Tanda marathon prediction'],
    ['band widens', 'Season forecast'],
  ])('finds %j in folded texts, nested steps included', (query, name) => {
    const { rowNames, areaHeadings, search } = renderView();
    search(query);
    expect(rowNames()).toContain(name);
    expect(rowNames().length).toBeLessThan(74);
    expect(areaHeadings()).not.toContain('Sources');
  });

  it('combines search and filter, and names the query when nothing matches', () => {
    const { rowNames, search, filter } = renderView();
    search('hrv');
    filter('Definitions 7');
    expect(rowNames()).not.toContain('HRV, 7-day average');
    filter('All 74');
    search('  marathon taper zebra ');
    expect(rowNames()).toEqual([]);
    expect(screen.getByText('No method matches “marathon taper zebra”.')).toBeTruthy();
  });

  it("shows each card's summary and source labels and opens it without values", () => {
    const { container } = renderView();
    const row = [...container.querySelectorAll<HTMLElement>('.method-row')].find((r) => r.querySelector('strong')?.textContent === 'Hard and easy days')!;
    expect(row.textContent).toContain('Int J Sports Physiol Perform 2010 · ');
    expect(row.querySelector('.level-badge')?.textContent).toBe('B · Published model or practice');
    fireEvent.click(row);
    const panel = container.ownerDocument.querySelector<HTMLElement>('aside.method-panel')!;
    expect(panel.getAttribute('aria-label')).toBe('How this is calculated: Hard and easy days');
    expect(within(panel).queryByRole('heading', { name: 'Your numbers' })).toBeNull();
  });

  it('lists the sorted bibliography with check dates and the cards that use each source', () => {
    const { container } = renderView();
    expect(screen.getByText('68 sources, each checked on the date shown.')).toBeTruthy();
    const items = [...container.querySelectorAll<HTMLElement>('.bibliography .method-source')];
    expect(items).toHaveLength(68);
    const citations = items.map((item) => item.firstElementChild?.textContent ?? '');
    expect(citations).toEqual([...citations].sort((a, b) => a.localeCompare(b)));

    const taper = items.find((item) => item.textContent?.startsWith('Effects of tapering on performance'))!;
    expect(taper.lastElementChild?.textContent).toBe(
      'doi:10.1249/mss.0b013e31806010e0 ↗ · checked 30 Nov 2026 · used by Taper, Taper length and shape',
    );
    const later = items.find((item) => item.textContent?.includes('· checked 1 Dec 2026'));
    expect(later).toBeTruthy();
    const book = items.find((item) => item.textContent?.startsWith('A running coaching book'))!;
    expect(book.lastElementChild?.textContent).toMatch(/^checked 30 Nov 2026 · used by VDOT, Training paces/);
    const outOfPrint = items.find((item) => item.lastElementChild?.textContent?.startsWith('Self-published and out of print'))!;
    expect(outOfPrint.querySelector('.link')).toBeNull();
    fireEvent.click(within(taper).getByRole('button', { name: 'Taper length and shape' }));
    const panel = container.ownerDocument.querySelector('aside.method-panel');
    expect(panel?.getAttribute('aria-label')).toBe('How this is calculated: Taper length and shape');
  });
});
