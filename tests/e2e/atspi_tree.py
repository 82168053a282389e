"""Walking the program's accessibility tree as a screen reader does (pyatspi)."""
import sys
import time

import pyatspi


def find(node, pred, depth=0):
    """The first node below `node` (itself included) for which `pred` holds, or None."""
    if node is None or depth > 12:
        return None
    if pred(node):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), pred, depth + 1)
        if found is not None:
            return found
    return None


def collect(node, role, out=None, depth=0):
    """Every node below `node` of `role`, in tree order."""
    out = [] if out is None else out
    if node is None or depth > 12:
        return out
    if node.getRole() == role:
        out.append(node)
    for i in range(node.childCount):
        collect(node.getChildAtIndex(i), role, out, depth + 1)
    return out


def labels_of(node):
    """The names of the nodes that label `node` (its labelled-by relation)."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def wait_window(name):
    """The window named `name`, once it is on the bus (10 s at most); exits otherwise."""
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None:
                window = find(app, lambda n: n.name == name)
                if window is not None:
                    return window
        time.sleep(0.1)
    sys.exit("no %s window on the accessibility bus" % name)
