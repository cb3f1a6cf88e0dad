import { describe, expect, it } from 'vitest';
import { beyondDistance, beyondVertical, type DragInput, type DragOutput, type DragState, dragStep, idleDrag, wholeSteps } from './pointerDrag';

const press = (x = 100, y = 100, captured = true): DragInput => ({ type: 'press', pointerId: 1, x, y, captured });
const move = (x: number, y = 100, pointerId = 1): DragInput => ({ type: 'move', pointerId, x, y });
const up = (x: number, y = 100): DragInput => ({ type: 'release', pointerId: 1, x, y });
const cancelPointer: DragInput = { type: 'cancel', pointerId: 1 };
const escape: DragInput = { type: 'cancel' };
const click: DragInput = { type: 'click' };

/** Runs the inputs from rest and writes each output short: "move 10", "drop 20", "click", "swallow", "cancel dragged". */
function run(inputs: DragInput[], threshold = beyondDistance(6)): { outputs: string[]; captureReleased: (number | null)[]; last: DragState } {
  let state: DragState = idleDrag;
  const outputs: string[] = [];
  const captureReleased: (number | null)[] = [];
  for (const input of inputs) {
    const step = dragStep(state, input, threshold);
    state = step.state;
    captureReleased.push(step.releaseCapture);
    outputs.push(short(step.output));
  }
  return { outputs, captureReleased, last: state };
}

function short(output: DragOutput): string {
  switch (output.kind) {
    case 'move':
    case 'drop':
      return `${output.kind}${output.first ? ' first' : ''} ${output.dx},${output.dy}`;
    case 'cancel':
      return output.dragged ? 'cancel dragged' : 'cancel pressed';
    default:
      return output.kind;
  }
}

describe('the drag state machine', () => {
  it.each<[string, DragInput[], string[]]>([
    ['a press released in place is a click; the click after it is swallowed', [press(), up(100), click], ['none', 'click', 'swallow']],
    ['moves within the threshold change nothing and still end in a click', [press(), move(104, 103), up(104, 103), click], ['none', 'none', 'click', 'swallow']],
    ['past the threshold the press becomes a drag, once', [press(), move(107), move(130), up(130)], ['none', 'move first 7,0', 'move 30,0', 'drop 30,0']],
    ['a drag back to the start is still a drag, and its click is swallowed', [press(), move(120), move(100), up(100), click], ['none', 'move first 20,0', 'move 0,0', 'drop 0,0', 'swallow']],
    ['a release past the threshold with no move before it drops', [press(), up(140)], ['none', 'drop first 40,0']],
    ['Escape cancels a drag; its release and click change nothing', [press(), move(130), escape, up(130), click], ['none', 'move first 30,0', 'cancel dragged', 'none', 'swallow']],
    ['Escape cancels a press that never moved', [press(), escape, up(100)], ['none', 'cancel pressed', 'none']],
    ['pointer cancel ends a drag', [press(), move(130), cancelPointer, move(150)], ['none', 'move first 30,0', 'cancel dragged', 'none']],
    ['another pointer neither moves nor cancels the drag', [press(), move(150, 100, 2), { type: 'cancel', pointerId: 2 }, move(130)], ['none', 'none', 'none', 'move first 30,0']],
    ['a second press during a drag is ignored', [press(), move(130), press(300), up(140)], ['none', 'move first 30,0', 'none', 'drop 40,0']],
    ['a click with no press before it selects (keyboard, assistive click)', [click, click], ['click', 'click']],
    ['a new press forgets the click to swallow', [press(), up(100), press(), up(100), click, click], ['none', 'click', 'none', 'click', 'swallow', 'click']],
    ['moves and releases with no press are ignored', [move(130), up(130)], ['none', 'none']],
  ])('%s', (_name, inputs, outputs) => {
    expect(run(inputs).outputs).toEqual(outputs);
  });

  it.each<[string, DragInput[], (number | null)[]]>([
    ['a captured pointer is let go on release', [press(), move(130), up(130)], [null, null, 1]],
    ['a captured pointer is let go on cancel', [press(), escape], [null, 1]],
    ['capture refused: the drag goes on, with nothing to let go', [press(100, 100, false), move(130), up(130)], [null, null, null]],
  ])('%s', (_name, inputs, released) => {
    const { captureReleased, outputs } = run(inputs);
    expect(captureReleased).toEqual(released);
    if (inputs.length === 3) expect(outputs.at(-1)).toBe('drop 30,0');
  });

  it.each<[string, ReturnType<typeof beyondDistance>, [number, number], boolean]>([
    ['6 px any way: 6 px is not past it', beyondDistance(6), [6, 0], false],
    ['6 px any way: 5 and 4 px make 6.4', beyondDistance(6), [5, -4], true],
    ['3 px up or down: sideways never counts', beyondVertical(3), [50, 3], false],
    ['3 px up or down: 4 px up', beyondVertical(3), [0, -4], true],
    ['whole weeks of 15 px: 7 px rounds to none', wholeSteps((dx) => Math.round(dx / 15)), [7, 40], false],
    ['whole weeks of 15 px: 8 px back rounds to one', wholeSteps((dx) => Math.round(dx / 15)), [-8, 0], true],
  ])('threshold %s', (_name, threshold, [dx, dy], passed) => {
    const { outputs } = run([press(0, 0), move(dx, dy)], threshold);
    expect(outputs[1] !== 'none').toBe(passed);
  });
});
